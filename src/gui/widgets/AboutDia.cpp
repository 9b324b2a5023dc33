/*
 * About dialog laid out top to bottom: the name and version in bold, the description, the support
 * text and link, the legal notice, then an OK button that accepts.
 */
#include "gui/widgets/AboutDia.h"

#include "gui/widgets/SplashWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::widgets {

AboutDia::AboutDia(const QString& supportAddress, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDia");
    setWindowTitle(QString("About %1").arg(versionRecord::PRODUCT_NAME));

    auto* version =
        new QLabel(QString("%1   Version %2").arg(versionRecord::PRODUCT_NAME, versionRecord::VERSION));
    version->setObjectName("versionText");
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* description = new QLabel(versionRecord::DESCRIPTION);
    description->setObjectName("descriptionText");
    auto* support = new QLabel("For technical support, or to check for a newer version,\n"
                               "visit the Talvo support web page:");
    support->setObjectName("supportText");

    // The address is HTML-escaped, so characters such as & or < in it show as text instead of
    // breaking the anchor markup.
    auto* link = new QLabel(QString("<a href=\"%1\">%1</a>").arg(supportAddress.toHtmlEscaped()));
    link->setObjectName("supportLink");
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With external links off, a click only emits linkActivated, which is forwarded as
    // supportLinkActivated so that the owner decides how to open the page.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, &AboutDia::supportLinkActivated);

    auto* legal = new QLabel(versionRecord::LEGAL_NOTICE);
    legal->setObjectName("legalText");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(description);
    layout->addSpacing(10);
    layout->addWidget(support);
    layout->addWidget(link);
    layout->addSpacing(10);
    layout->addWidget(legal);
    layout->addWidget(buttons);
}

} // namespace gui::widgets
