#include "reports/positions_report.h"
