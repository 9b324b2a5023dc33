#pragma once
// The network window, for now without live icons: the record's background
// colour and, where each scanner's icon goes, its name and address.
#include <QWidget>

namespace gui::network {

class GrfCommDoc;

class GrfCommView : public QWidget {
    Q_OBJECT
public:
    explicit GrfCommView(GrfCommDoc& document, QWidget* parent = nullptr);

    // The window background: the record's 0x00BBGGRR colour.
    QColor backgroundColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GrfCommDoc& m_document;
};

} // namespace gui::network
