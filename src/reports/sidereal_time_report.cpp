#include "reports/sidereal_time_report.h"

void SiderealTimeReport() {}
