#include "report/report.h"

#include <cstdio>

int run_report(const ReportOptions&) {
  std::fputs("walschaerts-report: not built yet\n", stderr);
  return 2;
}
