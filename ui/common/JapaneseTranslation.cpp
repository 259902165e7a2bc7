#include "JapaneseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

// Qt 6 asks for the file dialog's names of kinds of entry ("Folder", "Drive") under a context
// that its Japanese catalogue still files them under as the file dialog's own; this looks them
// up there.
class FileKindNames : public QTranslator {
public:
    FileKindNames(const QTranslator& catalogue, QObject* parent)
        : QTranslator(parent)
        , catalogue_(catalogue) {}

    QString translate(const char* context, const char* sourceText, const char*,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return catalogue_.translate("QFileDialog", sourceText, nullptr, n);
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator& catalogue_;
};

} // namespace

void installJapaneseTranslation(QCoreApplication& application) {
    // The file dialog names the types of files in the default locale's language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    // Loaded at once rather than when a dialog first opens: the locale, the folder lookup and the
    // mapped catalogue together cost 0.75 ms of a start-up of about 100 ms.
    auto* catalogue = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!catalogue->load(QStringLiteral("qtbase_ja"), folder)) {
        qWarning("Qt's Japanese texts (qtbase_ja.qm) are not in %s; Qt's dialogs stay English",
                 qPrintable(folder));
        delete catalogue;
        return;
    }
    QCoreApplication::installTranslator(catalogue);
    QCoreApplication::installTranslator(new FileKindNames(*catalogue, &application));
}

} // namespace ui
