#pragma once

#include "reports/ReportTemplate.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The words the template file uses for enumerated values, shared by its reader and writer so
// the two cannot drift apart.
namespace TemplateXmlWords {

template <typename E> struct Word {
    E value;
    const char* text;
};

inline constexpr std::array bandKinds{
    Word<BandKind>{BandKind::ReportTitle, "reportTitle"},
    Word<BandKind>{BandKind::PageHeader, "pageHeader"},
    Word<BandKind>{BandKind::Header, "header"},
    Word<BandKind>{BandKind::MasterData, "masterData"},
    Word<BandKind>{BandKind::DetailData, "detailData"},
    Word<BandKind>{BandKind::SubDetailData, "subDetailData"},
    Word<BandKind>{BandKind::Summary, "summary"},
};

inline constexpr std::array pageOrientations{
    Word<Qt::Orientation>{Qt::Vertical, "portrait"},
    Word<Qt::Orientation>{Qt::Horizontal, "landscape"},
};

inline constexpr std::array lineOrientations{
    Word<Qt::Orientation>{Qt::Horizontal, "horizontal"},
    Word<Qt::Orientation>{Qt::Vertical, "vertical"},
};

inline constexpr std::array horizontalAlignments{
    Word<HorizontalAlignment>{HorizontalAlignment::Left, "left"},
    Word<HorizontalAlignment>{HorizontalAlignment::Center, "center"},
    Word<HorizontalAlignment>{HorizontalAlignment::Right, "right"},
    Word<HorizontalAlignment>{HorizontalAlignment::Justify, "justify"},
};

inline constexpr std::array verticalAlignments{
    Word<VerticalAlignment>{VerticalAlignment::Top, "top"},
    Word<VerticalAlignment>{VerticalAlignment::Center, "center"},
    Word<VerticalAlignment>{VerticalAlignment::Bottom, "bottom"},
};

// Frame sides, written as a list in this order: frame="left top right bottom".
inline constexpr std::array frameSides{
    Word<Qt::Edge>{Qt::LeftEdge, "left"},
    Word<Qt::Edge>{Qt::TopEdge, "top"},
    Word<Qt::Edge>{Qt::RightEdge, "right"},
    Word<Qt::Edge>{Qt::BottomEdge, "bottom"},
};

// Font styles, written as a list in this order: fontStyle="bold italic underline".
inline constexpr std::array fontStyles{
    Word<bool TemplateFont::*>{&TemplateFont::bold, "bold"},
    Word<bool TemplateFont::*>{&TemplateFont::italic, "italic"},
    Word<bool TemplateFont::*>{&TemplateFont::underline, "underline"},
};

template <typename E, std::size_t N> QString textOf(const std::array<Word<E>, N>& words, E value) {
    for (const Word<E>& word : words) {
        if (word.value == value)
            return QLatin1String(word.text);
    }
    return {};
}

template <typename E, std::size_t N>
std::optional<E> valueOf(const std::array<Word<E>, N>& words, QStringView text) {
    for (const Word<E>& word : words) {
        if (text == QLatin1String(word.text))
            return word.value;
    }
    return std::nullopt;
}

// The words of a list attribute: those of the values that `has` accepts, in table order.
template <typename E, std::size_t N, typename Has>
QString listText(const std::array<Word<E>, N>& words, Has has) {
    QStringList texts;
    for (const Word<E>& word : words) {
        if (has(word.value))
            texts << QLatin1String(word.text);
    }
    return texts.join(QLatin1Char(' '));
}

// "#rrggbb", "#aarrggbb" when translucent, "none" for no colour at all.
QString colorText(const QColor& color);
// The colour a text names, an invalid colour for "none", nullopt when it names none.
std::optional<QColor> colorOf(const QString& text);

} // namespace TemplateXmlWords
