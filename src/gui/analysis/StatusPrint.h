#pragma once
// Prints the detailed status printout's pages: one inch from the left and top
// edges, four lines to the inch, each page's mark at its foot.
#include "core/analysis/DetailedStatus.h"

#include <QString>

#include <vector>

class QPrinter;

namespace gui::analysis {

// False when the printer refused the document or a page.
bool printPages(QPrinter& printer, const QString& documentName,
                const std::vector<core::analysis::DetailedStatusPage>& pages);

} // namespace gui::analysis
