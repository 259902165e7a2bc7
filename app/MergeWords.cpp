#include "MergeWords.h"

namespace app {

std::string_view differenceName(MergeDifference::Kind kind) {
    using Kind = MergeDifference::Kind;
    switch (kind) {
    case Kind::LearnedThere:
        return "相手で覚えた";
    case Kind::LearnedHere:
        return "こちらで覚えた";
    case Kind::LapsedThere:
        return "相手でもう一度";
    case Kind::LapsedHere:
        return "こちらでもう一度";
    case Kind::EditedThere:
        return "相手で書き換えた";
    case Kind::EditedHere:
        return "こちらで書き換えた";
    case Kind::EditedOnBoth:
        return "両方で書き換えた";
    case Kind::OnlyThere:
        return "相手だけにある";
    case Kind::OnlyHere:
        return "こちらだけにある";
    case Kind::DeletedHere:
        return "こちらで削除した";
    case Kind::DeletedThere:
        return "相手で削除した";
    case Kind::ExplanationDiffers:
        return "解説が違う";
    case Kind::Title:
        return "タイトルが違う";
    case Kind::FontSize:
        return "文字サイズが違う";
    case Kind::Encoding:
        return "文字コードが違う";
    }
    return "";
}

} // namespace app
