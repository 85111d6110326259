#include "reports/positions_report.h"

void PositionsReport() {}
