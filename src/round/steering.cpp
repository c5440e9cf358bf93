// SPDX-License-Identifier: MIT
#include "round/steering.h"

#include "platform/platform.h"

#include <cstring>

SteeringTape gSteering;

void StartSteering(int mode) {
    gSteering.mode = mode;
    gSteering.pass = 0;
    // Playback needs its bits filled in before this call, so they are kept; the other modes must
    // not inherit an earlier round's directions.
    if (mode != SteerPlayback) memset(gSteering.bits, 0, sizeof gSteering.bits);
}

int ReadSteering() {
    SteeringTape& t = gSteering;
    const bool onTape = t.pass >= 0 && t.pass < MaxRoundPasses;
    // Past the tape's end a replay holds no direction, while live keys still steer but are no
    // longer written down.
    if (t.mode == SteerPlayback) return onTape ? t.bits[t.pass] : 0;
    int bits = ReadPadState(PadKeyboardAndPad1) & (PadDown | PadLeft | PadRight | PadUp);
    if (t.mode == SteerRecord && onTape) t.bits[t.pass] = (uint8_t)bits;
    return bits;
}

void AdvanceSteering() {
    gSteering.pass += 1;
}
