#pragma once
// One registered document type: its strings (as the program registers them)
// and how to make a document of it.
#include "gui/services/Document.h"

#include <QString>

#include <functional>
#include <memory>

namespace gui::services {

struct DocumentTemplate {
    QString documentName; // "Graphics": new documents are titled with it and a running number
    QString newName;      // "Graphics File"
    QString filterName;   // "SPT Graphics Files (*.Grf)"
    QString extension;    // ".grf", compared without regard to case
    QString registryId;   // "GrfComm.Document"
    QString registryName; // "GrfCom Document"
    std::function<std::unique_ptr<Document>()> create;
};

} // namespace gui::services
