#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <utility>

std::optional<std::filesystem::path> ScriptedDialogs::runOpenDialog(const std::filesystem::path&) {
    return std::exchange(nextOpen, std::nullopt);
}

std::optional<std::filesystem::path> ScriptedDialogs::runSaveDialog(const std::filesystem::path&) {
    return std::exchange(nextSave, std::nullopt);
}

int ScriptedDialogs::messageBox(const drill::ScreenText&, std::string_view, unsigned) {
    return drill::IDCANCEL;
}

WindowFixture::WindowFixture(const QByteArray& userFile)
    : previousFolder_(QDir::currentPath())
    , errorBox_(QStringLiteral("Pelnaro")) {
    QDir::setCurrent(folder_.path());
    write(QStringLiteral("user103.txt"), userFile);

    modalWatch_.setInterval(20);
    QObject::connect(&modalWatch_, &QTimer::timeout, [this] { closeModalBox(); });
    modalWatch_.start();

    ui::Form1Seams seams;
    seams.dialogs = &dialogs_;
    seams.clock = [] { return std::int64_t{1700000000}; };
    form_ = std::make_unique<ui::TForm1>(errorBox_, std::move(seams));
    form_->FormCreate();
}

WindowFixture::~WindowFixture() {
    form_.reset();
    QDir::setCurrent(previousFolder_);
}

void WindowFixture::closeModalBox() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    const auto* box = qobject_cast<QMessageBox*>(modal);
    unexpectedBoxes_.append(box != nullptr ? box->text() : modal->objectName());
    modal->close();
}

QString WindowFixture::write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file %s", qPrintable(path(name)));
    return file.fileName();
}

QString WindowFixture::path(const QString& name) const {
    return folder_.filePath(name);
}

QByteArray WindowFixture::read(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WindowFixture::load(const QString& name) {
    dialogs_.nextOpen = std::filesystem::path(QFile::encodeName(path(name)).toStdString());
    form_->YomikomiClick();
}

void WindowFixture::saveAs(const QString& name) {
    dialogs_.nextSave = std::filesystem::path(QFile::encodeName(path(name)).toStdString());
    form_->HozonClick();
}
