// SPDX-License-Identifier: MIT
// A story picture: the background, the assistant, the professor, one guest on the left and
// a speech balloon, composed in that order by DrawStoryScene.
#pragma once

#include "base/poses.h"

enum Balloon {
    NoBalloon,
    BalloonLeft,      // the guest, or a voice from off-screen
    BalloonProfessor, // the left balloon mirrored
    BalloonAssistant,
};

// Values are the guests' places in the composer's table.
enum Guest {
    NoGuest,
    GuestSemifinal, // met at the residence, the semifinal opponent
    GuestRound1,
    GuestRound2,
    GuestFinal,
    GuestHost, // the count, also the last match's opponent
};

// The assistant or the professor: on stage or not, facing the viewer or turned away
// (mirrored), in one of the figure's poses.
template <typename Pose> struct Figure {
    bool shown;
    bool mirrored;
    Pose pose;
};

// The base picture alone, for either figure.
struct PlainFigure {
    bool shown, mirrored;
    template <typename Pose> constexpr operator Figure<Pose>() const {
        return {shown, mirrored, Pose{}};
    }
};

constexpr PlainFigure Face() {
    return {true, false};
}
constexpr PlainFigure Turned() {
    return {true, true};
}
constexpr PlainFigure Absent = {false, false};
template <typename Pose> constexpr Figure<Pose> Face(Pose pose) {
    return {true, false, pose};
}
template <typename Pose> constexpr Figure<Pose> Turned(Pose pose) {
    return {true, true, pose};
}

// A guest is never mirrored; its pose names who it is.
struct GuestPose {
    Guest who = NoGuest;
    int overlay = 0; // the pose's slot in the guest's array

    constexpr GuestPose() = default;
    constexpr GuestPose(SemifinalPose p) : who(GuestSemifinal), overlay(p) {}
    constexpr GuestPose(Round1Pose p) : who(GuestRound1), overlay(p) {}
    constexpr GuestPose(Round2Pose p) : who(GuestRound2), overlay(p) {}
    constexpr GuestPose(FinalPose p) : who(GuestFinal), overlay(p) {}
    constexpr GuestPose(HostPose p) : who(GuestHost), overlay(p) {}
};

struct ScenePicture {
    Balloon balloon;
    Figure<AssistantPose> assistant;
    Figure<ProfessorPose> professor;
    GuestPose guest = {};
};

constexpr ScenePicture Bare = {NoBalloon, Absent, Absent}; // the background alone

// Draws the whole picture into the back buffer over the current background.
void DrawStoryScene(const ScenePicture& picture);
