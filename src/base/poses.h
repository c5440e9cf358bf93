// SPDX-License-Identifier: MIT
// Every figure's poses, named for what the picture shows. A pose's value is its overlay's
// slot in the figure's array of assets.h; the plain pose (0) is the base picture alone.
#pragma once

enum AssistantPose {
    AssistantPlain,
    AssistantFiredUp,    // WA13up: fists up, sparkling
    AssistantStartled,   // WA12up: a gasp and a drop of sweat
    AssistantDelighted,  // WA32up: laughing, blushing
    AssistantTearful,    // WA43up: eyes shut, in tears
    AssistantStarstruck, // WA51up: starry eyes and an exclamation
};

enum ProfessorPose {
    ProfessorPlain,
    ProfessorExplaining, // MA13up: pointing, mouth open
    ProfessorShocked,    // MA22up: wide eyes, round mouth
    ProfessorLaughing,   // MA32up
    ProfessorFlustered,  // MA52up: worried, sweating
    ProfessorDejected,   // MA63up: eyes shut under a cloud
    ProfessorPondering,  // MA11up: hand on chin
};

// The guests, by the match they play.
enum SemifinalPose { SemifinalPlain, SemifinalSly, SemifinalMenacing, SemifinalFlustered };
enum Round1Pose { Round1Plain, Round1Boasting, Round1Crying };
enum Round2Pose { Round2Plain, Round2Teasing, Round2Tearful };
enum FinalPose { FinalPlain, FinalDefiant, FinalGentle };
enum HostPose { HostPlain, HostProclaiming, HostElated };
