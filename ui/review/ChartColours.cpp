#include "ChartColours.h"

#include <algorithm>
#include <array>

namespace ui {

QColor calendarShade(int shade) {
    static const std::array<QColor, 5> kShades = {
        QColor(0xe4, 0xe7, 0xeb), QColor(0xb3, 0xdd, 0xd4), QColor(0x6c, 0xc2, 0xae),
        QColor(0x2a, 0x94, 0x80), QColor(0x17, 0x5e, 0x52)};
    return kShades[static_cast<std::size_t>(std::clamp(shade, 0, 4))];
}

QColor gradeColour(std::size_t grade) {
    static const std::array<QColor, 4> kGrades = {
        QColor(0xd6, 0x4f, 0x45), QColor(0xe8, 0xa3, 0x3d), QColor(0x4c, 0xa8, 0x5a),
        QColor(0x3f, 0x8f, 0xd0)};
    return kGrades[std::min<std::size_t>(grade, kGrades.size() - 1)];
}

QColor dueColour() {
    return {0x7a, 0x6f, 0xc0};
}

} // namespace ui
