#include "app/session.h"
#include "records/records.h"

void InsertRanking() {}
void StepNameEntry() {}
void DrawRankingTable() {}
void UpdateRanking() {}
