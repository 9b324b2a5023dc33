/*
 * Reads and writes whole files for tests. writeFile uses QTest checks, so a failure marks the
 * running test failed and returns from writeFile.
 */
#include "support/FileBytes.h"

#include <QFile>
#include <QTest>

namespace guitest {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace guitest
