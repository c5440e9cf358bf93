// SPDX-License-Identifier: MIT
// Runs stored before plays had identities, or before they had the identities of this
// version, get theirs before the server serves: each stored replay is verified once more for
// its playId, and of two runs of one play the later moves to superseded_runs. One server does
// it at a time; the others wait, then find it done.
#pragma once

#include "store.h"
#include "verifier.h"

#include <string>

struct BackfillCounts {
    int kept = 0, superseded = 0, unknown = 0, retry = 0;
};

BackfillCounts FillPlayIds(ConnectionPool& pool, RunStore& store, const std::string& verifier,
                           const VerifierLimits& limits, int workers);
