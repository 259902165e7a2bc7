#include "ComparisonText.h"

#include <QStringList>

namespace ui {
namespace {

const char* const kCorrect = "color:#1a7f37";
const char* const kWrong = "color:#cf222e; text-decoration:underline";
const char* const kMissing = "color:#bc4c00";
const char* const kExtra = "color:#6e7781; text-decoration:line-through";

QString escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString span(const char* style, const QString& text) {
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(QString::fromLatin1(style), text);
}

QString marked(const review::ComparedWord& word) {
    switch (word.mark) {
    case review::WordMark::Correct:
        return span(kCorrect, escaped(word.typed));
    case review::WordMark::Wrong:
        return span(kWrong, escaped(word.typed));
    case review::WordMark::Missing:
        return span(kMissing, QString::fromUtf8("［%1］").arg(escaped(word.expected)));
    case review::WordMark::Extra:
        return span(kExtra, escaped(word.typed));
    }
    return {};
}

} // namespace

QString comparisonHtml(const std::vector<review::ComparedWord>& words, bool byCharacter) {
    QString html;
    // A word left out stands apart from the typed words around it, which keep their own blanks.
    const QString apart = byCharacter ? QString() : QStringLiteral(" ");
    bool afterMissing = false;
    for (const review::ComparedWord& word : words) {
        const bool missing = word.mark == review::WordMark::Missing;
        if (missing && !html.isEmpty())
            html += apart;
        else if (!missing && afterMissing && word.typedBefore.empty())
            html += apart;
        else
            html += escaped(word.typedBefore);
        html += marked(word);
        afterMissing = missing;
    }
    // The learner's own blanks, however many, as typed.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>").arg(html);
}

QString comparisonLegendHtml(const std::vector<review::ComparedWord>& words, bool byCharacter) {
    const QString unit = QString::fromUtf8(byCharacter ? "字" : "語");
    const auto present = [&](review::WordMark mark) {
        for (const review::ComparedWord& word : words) {
            if (word.mark == mark)
                return true;
        }
        return false;
    };
    QStringList meanings;
    if (present(review::WordMark::Wrong))
        meanings << span(kWrong, QString::fromUtf8("下線")) + QString::fromUtf8(" = 違う") + unit;
    if (present(review::WordMark::Missing))
        meanings << span(kMissing, QString::fromUtf8("［ ］")) + QString::fromUtf8(" = 抜けた") +
                        unit;
    if (present(review::WordMark::Extra))
        meanings << span(kExtra, QString::fromUtf8("取り消し線")) + QString::fromUtf8(" = 余分な") +
                        unit;
    if (meanings.isEmpty())
        return {};
    // Kept: rich text would fold the full-width blanks between the meanings into one.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>")
        .arg(meanings.join(QString::fromUtf8("　")));
}

} // namespace ui
