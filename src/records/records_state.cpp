#include "records/records_state.h"

RecordsState gRecords;
