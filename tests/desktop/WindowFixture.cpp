#include "WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace {

std::filesystem::path nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

WindowFixture::WindowFixture(const QByteArray& userFile)
    : errorBox_(QStringLiteral("Pelnaro")) {
    write(QStringLiteral("user103.txt"), userFile);

    modalWatch_.setInterval(20);
    QObject::connect(&modalWatch_, &QTimer::timeout, [this] { closeModalBox(); });
    modalWatch_.start();

    ui::Form1Seams seams;
    seams.dialogs = &dialogs_;
    seams.clock = [] { return std::int64_t{1700000000}; };
    form_ = std::make_unique<ui::TForm1>(errorBox_, std::make_shared<core::SharedDeck>(),
                                         std::move(seams));
    form_->FormCreate();
}

WindowFixture::~WindowFixture() {
    form_.reset();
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
    testing_support::writeFile(nativePath(path(name)), bytes.toStdString());
    return path(name);
}

QString WindowFixture::path(const QString& name) const {
    return QFile::decodeName((folder_.path() / nativePath(name)).c_str());
}

QByteArray WindowFixture::read(const QString& name) const {
    return QByteArray::fromStdString(testing_support::readFile(nativePath(path(name))));
}

void WindowFixture::load(const QString& name) {
    dialogs_.openAnswers = {nativePath(path(name))};
    form_->YomikomiClick();
}

void WindowFixture::saveAs(const QString& name) {
    dialogs_.saveAnswers = {nativePath(path(name))};
    form_->HozonClick();
}
