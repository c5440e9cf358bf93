// SPDX-License-Identifier: MIT
#include "records/records_state.h"

RecordsState gRecords;
