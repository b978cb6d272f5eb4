/*
 * Lays out each visible design page into the prepared document, with TPageFlow tracking a vertical
 * cursor fY on the current output page. Run starts a page with its page objects and page headers.
 * It then places the report titles and each data group: the headers once, the data band once per
 * row, the footers once. The summaries come next, and EndPage adds the page footers. Place starts
 * a new page when a body band would run past the footers' space. fResolve sends a field with no
 * dataset to the variable callback and any other field to the current row of the named dataset.
 */
#include "prints/report/ReportLayout.h"

#include "prints/report/BandLayout.h"
#include "prints/report/ReportError.h"

#include <algorithm>

namespace {

// Limits a chain of Child bands, including one that names itself, to the first band plus at most
// 16 children.
constexpr int kMaxChildDepth = 16;

// One master data band with the headers above it and the footers below it, in design order.
struct TDataGroup {
    std::vector<const TReportBand*> Headers;
    const TReportBand* Data = nullptr;
    std::vector<const TReportBand*> Footers;
};

class TPageFlow {
public:
    TPageFlow(const TReportPage& page, const TReportSources& sources, TPreparedDocument& document)
        : fPage(page), fSources(sources), fDocument(document) {
        // An unknown dataset, or a missing callback, resolves to an empty string instead of
        // failing.
        fResolve = [this](const QString& dataSet, const QString& name) {
            if (dataSet.isEmpty())
                return fSources.Variable ? fSources.Variable(name) : QString();
            TUserDataSet* rows = fSources.DataSet ? fSources.DataSet(dataSet) : nullptr;
            return rows ? rows->Value(name) : QString();
        };
    }

    void Run() {
        StartPage();
        for (const TReportBand* band : BandsOf(TReportBandType::ReportTitle))
            Place(*band);
        for (const TDataGroup& group : DataGroups())
            PlaceGroup(group);
        for (const TReportBand* band : BandsOf(TReportBandType::ReportSummary))
            Place(*band);
        EndPage();
    }

private:
    std::vector<const TReportBand*> BandsOf(TReportBandType type) const {
        std::vector<const TReportBand*> bands;
        for (const TReportBand& band : fPage.Bands)
            if (band.Type == type)
                bands.push_back(&band);
        // stable_sort keeps file order for bands that share the same Top.
        std::stable_sort(bands.begin(), bands.end(),
                         [](const auto* a, const auto* b) { return a->Top < b->Top; });
        return bands;
    }

    // Headers belong to the data band below them, footers to the one above.
    std::vector<TDataGroup> DataGroups() const {
        std::vector<const TReportBand*> body;
        for (const TReportBand& band : fPage.Bands)
            if (band.Type == TReportBandType::Header || band.Type == TReportBandType::MasterData ||
                band.Type == TReportBandType::Footer)
                body.push_back(&band);
        std::stable_sort(body.begin(), body.end(),
                         [](const auto* a, const auto* b) { return a->Top < b->Top; });
        std::vector<TDataGroup> groups;
        std::vector<const TReportBand*> headers;
        for (const TReportBand* band : body) {
            if (band->Type == TReportBandType::Header) {
                headers.push_back(band);
            } else if (band->Type == TReportBandType::MasterData) {
                // The headers vector is moved into the group; clear() brings the moved-from vector
                // back to a known empty state before the next header is collected.
                groups.push_back({std::move(headers), band, {}});
                headers.clear();
            } else if (!groups.empty()) {
                groups.back().Footers.push_back(band);
            }
        }
        return groups;
    }

    const TReportBand* FindBand(const QString& name) const {
        for (const TReportBand& band : fPage.Bands)
            if (band.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
        return nullptr;
    }

    void PlaceGroup(const TDataGroup& group) {
        const TReportBand& data = *group.Data;
        TUserDataSet* rows = nullptr;
        // When a dataset is named but not found, the whole group is skipped, headers and footers
        // included. Without a name, the band prints RowCount times, so 0 prints nothing.
        if (!data.DataSetName.isEmpty()) {
            rows = fSources.DataSet ? fSources.DataSet(data.DataSetName) : nullptr;
            if (!rows)
                return;
            rows->First();
        }
        int count = 0;
        const auto more = [&] { return rows ? !rows->Eof() : count < data.RowCount; };
        while (more()) {
            // Throws on row kMaxReportRows + 1. For a RowCount band the dataset name in the
            // message is empty.
            if (++count > kMaxReportRows)
                throw ReportError(QStringLiteral("Datová sada %1 má víc než %2 řádků")
                                      .arg(data.DataSetName)
                                      .arg(kMaxReportRows));
            // Headers print only before the first row, and footers only when at least one row was
            // printed, so an empty dataset prints none of the group.
            if (count == 1)
                for (const TReportBand* header : group.Headers)
                    Place(*header);
            Place(data);
            if (rows)
                rows->Next();
        }
        if (count > 0)
            for (const TReportBand* footer : group.Footers)
                Place(*footer);
    }

    qreal Units(qreal millimetres) const { return millimetres * kReportUnitsPerMm; }
    qreal Left() const { return Units(fPage.LeftMargin); }
    qreal Width() const { return fPage.PrintableWidth(); }
    // Bottom of the printable area minus the page footers' heights. Example: A4 with a 10 mm
    // bottom margin gives 287 mm ≈ 1084.7 units, and a 40-unit footer leaves ≈ 1044.7.
    qreal BodyLimit() const {
        qreal footers = 0;
        for (const TReportBand* band : BandsOf(TReportBandType::PageFooter))
            footers += band->Height;
        return Units(fPage.PaperHeight - fPage.BottomMargin) - footers;
    }

    void StartPage() {
        // The check comes before the push, so the 1000th page is still created and a 1001st
        // throws.
        if (static_cast<int>(fDocument.Pages.size()) >= kMaxReportPages)
            throw ReportError(QStringLiteral("Sestava má víc než %1 stránek").arg(kMaxReportPages));
        // Each output page takes the design page's paper size; an endless page's height is
        // replaced in EndPage.
        fDocument.Pages.push_back({fPage.PaperWidth, fPage.PaperHeight, {}});
        fY = Units(fPage.TopMargin);
        TBandOutput objects = LayoutPageObjects(fPage.Objects, Width(), fResolve);
        Append(objects, Units(fPage.TopMargin));
        for (const TReportBand* band : BandsOf(TReportBandType::PageHeader))
            Place(*band, false);
        // Reset after the headers, so the first body band on a page is placed even when it is too
        // tall; without this a tall band would start new pages until the page limit.
        fHasBody = false;
    }

    // Visible footers are laid out first so their total height is known before any are placed.
    void EndPage() {
        const auto footers = BandsOf(TReportBandType::PageFooter);
        std::vector<TBandOutput> outputs;
        qreal height = 0;
        for (const TReportBand* band : footers)
            if (band->Visible) {
                outputs.push_back(LayoutBand(*band, Width(), fResolve));
                height += outputs.back().Height;
            }
        if (!fPage.EndlessHeight)
            fY = std::max(fY, Units(fPage.PaperHeight - fPage.BottomMargin) - height);
        for (TBandOutput& output : outputs) {
            Append(output, fY);
            fY += output.Height;
        }
        if (fPage.EndlessHeight)
            fDocument.Pages.back().HeightMm = (fY + Units(fPage.BottomMargin)) / kReportUnitsPerMm;
    }

    void Place(const TReportBand& band, bool body = true, int depth = 0) {
        // An invisible band also suppresses its child chain.
        if (!band.Visible || depth > kMaxChildDepth)
            return;
        TBandOutput output = LayoutBand(band, Width(), fResolve);
        // Only body bands break, never on an endless page, and only once the page already holds a
        // body band.
        if (body && !fPage.EndlessHeight && fHasBody && fY + output.Height > BodyLimit()) {
            EndPage();
            StartPage();
            // The band is laid out again after the new page has started.
            output = LayoutBand(band, Width(), fResolve);
        }
        Append(output, fY);
        fY += output.Height;
        fHasBody = fHasBody || body;
        if (!band.Child.isEmpty())
            if (const TReportBand* child = FindBand(band.Child))
                Place(*child, body, depth + 1);
    }

    void Append(TBandOutput& output, qreal top) {
        // Band layouts are relative to the band's top-left corner; they are shifted by the left
        // margin and the given top.
        OffsetItems(output.Items, QPointF(Left(), top));
        auto& items = fDocument.Pages.back().Items;
        std::move(output.Items.begin(), output.Items.end(), std::back_inserter(items));
    }

    const TReportPage& fPage;
    const TReportSources& fSources;
    TPreparedDocument& fDocument;
    TReportValueResolver fResolve;
    qreal fY = 0;
    bool fHasBody = false;
};

} // namespace

// Every visible design page runs its own flow and appends pages to the same document; invisible
// pages produce nothing.
TPreparedDocument LayoutReport(const TReportDesign& design, const TReportSources& sources) {
    TPreparedDocument document;
    document.Name = design.Name;
    for (const TReportPage& page : design.Pages)
        if (page.Visible)
            TPageFlow(page, sources, document).Run();
    return document;
}
