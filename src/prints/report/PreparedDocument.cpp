/*
 * Queries over a prepared document. Texts and Lines flatten the items of all pages, in page order
 * and then item order, into pointers that stay valid only while the document is alive and
 * unchanged. FindText and FindTexts filter Texts by memo name, ignoring case. Rows rebuilds the
 * visible rows of text from the line positions.
 */
#include "prints/report/PreparedDocument.h"

#include <algorithm>
#include <cmath>

// Empty lines are kept, so a blank line survives as an empty segment; no lines give an empty
// string.
QString TPreparedText::Text() const {
    QStringList lines;
    for (const TPreparedTextLine& line : Lines)
        lines << line.Text;
    return lines.join(u'\n');
}

std::vector<const TPreparedText*> TPreparedDocument::Texts() const {
    std::vector<const TPreparedText*> texts;
    for (const TPreparedPage& page : Pages)
        for (const TPreparedItem& item : page.Items)
            if (const auto* text = std::get_if<TPreparedText>(&item))
                texts.push_back(text);
    return texts;
}

std::vector<const TPreparedLine*> TPreparedDocument::Lines() const {
    std::vector<const TPreparedLine*> lines;
    for (const TPreparedPage& page : Pages)
        for (const TPreparedItem& item : page.Items)
            if (const auto* line = std::get_if<TPreparedLine>(&item))
                lines.push_back(line);
    return lines;
}

const TPreparedText* TPreparedDocument::FindText(const QString& memoName) const {
    const auto found = FindTexts(memoName);
    // Takes the front of FindTexts, which is the first match in layout order.
    return found.empty() ? nullptr : found.front();
}

std::vector<const TPreparedText*> TPreparedDocument::FindTexts(const QString& memoName) const {
    std::vector<const TPreparedText*> found;
    for (const TPreparedText* text : Texts())
        if (text->Name.compare(memoName, Qt::CaseInsensitive) == 0)
            found.push_back(text);
    return found;
}

// Only lines with visible text take part, trimmed. They are sorted by page and then by top, and
// the stable sort keeps layout order among equal tops.
QStringList TPreparedDocument::Rows() const {
    struct Placed {
        int page;
        qreal y;
        qreal x;
        QString text;
    };
    std::vector<Placed> placed;
    for (std::size_t p = 0; p < Pages.size(); ++p)
        for (const TPreparedItem& item : Pages[p].Items)
            if (const auto* text = std::get_if<TPreparedText>(&item))
                for (const TPreparedTextLine& line : text->Lines)
                    if (!line.Text.trimmed().isEmpty())
                        placed.push_back({static_cast<int>(p), line.Origin.y(), line.Origin.x(),
                                          line.Text.trimmed()});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.page != b.page ? a.page < b.page : a.y < b.y;
    });
    // Lines whose tops lie within a few units of the row's first line share its row.
    constexpr qreal kSameRow = 3;
    QStringList rows;
    for (std::size_t i = 0; i < placed.size();) {
        std::size_t end = i + 1;
        // Each line is compared with the row's first line, not the previous one, so rows do not
        // chain: tops 0, 2 and 4 form rows {0, 2} and {4}.
        while (end < placed.size() && placed[end].page == placed[i].page &&
               placed[end].y - placed[i].y < kSameRow)
            ++end;
        std::vector<Placed> row(placed.begin() + static_cast<std::ptrdiff_t>(i),
                                placed.begin() + static_cast<std::ptrdiff_t>(end));
        // Within a row cells go left to right by origin, and the stable sort keeps the order of
        // lines that share an x.
        std::stable_sort(row.begin(), row.end(),
                         [](const Placed& a, const Placed& b) { return a.x < b.x; });
        QStringList cells;
        for (const Placed& cell : row)
            cells << cell.text;
        rows << cells.join(u'\t');
        i = end;
    }
    return rows;
}
