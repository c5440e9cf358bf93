// A story picture: the background, the assistant, the professor, one guest on the left and
// a speech balloon, composed in that order by DrawStoryScene.
#pragma once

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
// (mirrored), with one of the figure's pose overlays on its base image (0 = base only).
struct FigurePose {
    bool shown;
    bool mirrored;
    int overlay;
};

constexpr FigurePose Face(int overlay = 0) {
    return {true, false, overlay};
}
constexpr FigurePose Turned(int overlay = 0) {
    return {true, true, overlay};
}
constexpr FigurePose Absent = {false, false, 0};

// A guest is never mirrored; overlay 0 is its base image alone.
struct GuestPose {
    Guest who = NoGuest;
    int overlay = 0;
};

struct ScenePicture {
    Balloon balloon;
    FigurePose assistant, professor;
    GuestPose guest = {};
};

constexpr ScenePicture Bare = {NoBalloon, Absent, Absent}; // the background alone

// Draws the whole picture into the back buffer over the current background.
void DrawStoryScene(const ScenePicture& picture);
