#include "ComparisonText.h"

namespace ui {
namespace {

QString escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString marked(const review::ComparedWord& word) {
    switch (word.mark) {
    case review::WordMark::Correct:
        return QStringLiteral("<span style=\"color:#1a7f37\">%1</span>").arg(escaped(word.typed));
    case review::WordMark::Wrong:
        return QStringLiteral("<span style=\"color:#cf222e; text-decoration:underline\">%1</span>")
            .arg(escaped(word.typed));
    case review::WordMark::Missing:
        return QString::fromUtf8("<span style=\"color:#bc4c00\">［%1］</span>")
            .arg(escaped(word.expected));
    case review::WordMark::Extra:
        return QStringLiteral(
                   "<span style=\"color:#6e7781; text-decoration:line-through\">%1</span>")
            .arg(escaped(word.typed));
    }
    return {};
}

} // namespace

QString comparisonHtml(const std::vector<review::ComparedWord>& words, bool byCharacter) {
    QStringList parts;
    for (const review::ComparedWord& word : words)
        parts << marked(word);
    return parts.join(byCharacter ? QString() : QStringLiteral(" "));
}

} // namespace ui
