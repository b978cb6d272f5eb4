/*
 * Serves one category's products from the products cache when it is ready. Otherwise it downloads
 * the whole catalogue, which refills the cache before the category is picked out. Either way
 * Response.Products holds copies, so the caller's list stands apart from the cache.
 */
#include "api/ClientRequestProductsList.h"

#include "core/Log.h"
#include "records/ProductsCache.h"

TClientRequestProductsList::TClientRequestProductsList(int aIDCategory) : IDCategory(aIDCategory) {
    Log(QStringLiteral("Vytvořen požadavek na stažení seznamu produktů z kategorie ") +
        QString::number(aIDCategory));
}

QByteArray TClientRequestProductsList::RequestData() const {
    return RequestText(Envelope(Method));
}

bool TClientRequestProductsList::Execute() {
    // Status and list are cleared first, so a cache hit reports its own success and nothing from a
    // previous run.
    Response.ClearStatus();
    Response.Products.reset();
    TProductsCache& cache = GetProductsCache();
    if (cache.IsReady()) {
        Log(QStringLiteral("Cache produktů je k dispozici"));
        Response.Products.emplace();
        for (const auto& item : cache.Items()) {
            // Cache items that are not products, or that belong to another category, are skipped.
            const auto* product = dynamic_cast<const TDataProduct*>(item.get());
            if (product && product->IDCategory == IDCategory)
                Response.Products->push_back(CloneAs(*product));
        }
        // The status is set by hand here because Run, which judges a server answer, is not called
        // on a cache hit.
        Response.Status = true;
        Log(QStringLiteral("Seznam produktů byl načten z cache"));
        return true;
    }

    Call call;
    call.Log = CallLog::Full;
    call.Preparing = QStringLiteral("Příprava volání stažení seznamu produktů");
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}

void TClientRequestProductsList::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer =
        ReadAnswer(aResponseData, Response, StatusReader::LiteralOrString, {true, false, true});
    // A missing status key is only logged; judging the status is left to ReadAnswer.
    if (!answer.contains(u"status"))
        Log(QStringLiteral("Nebyl vrácen žádný status"));
    if (Response.Status)
        ReadProducts(answer);
}

void TClientRequestProductsList::ReadProducts(const JsonValue& aAnswer) {
    // The list is set empty first, so a success without "products", or one broken off by an error,
    // still yields a set, possibly partial, list.
    Response.Products.emplace();
    Log(QStringLiteral("Příprava na načtení seznamu produktů z JSONu"));
    const JsonValue* products = aAnswer.find(u"products");
    if (!products) {
        Log(QStringLiteral("Seznam produktů v JSONu nebyl nalezen"));
        return;
    }
    try {
        TOwningList<TDataProduct> all;
        for (const JsonValue& element : Elements(*products)) {
            auto product = std::make_unique<TDataProduct>();
            // An element that fails to assign is dropped from both the category list and the
            // cache.
            if (!product->Assign(element))
                continue;
            if (product->IDCategory == IDCategory)
                Response.Products->push_back(CloneAs(*product));
            all.push_back(std::move(product));
        }
        // The cache is refilled with every product read, of all categories, only when the loop
        // ends without an exception. After an exception the cache keeps its old content, while
        // Response.Products keeps what was read up to that point.
        GetProductsCache().SaveOwned(std::move(all));
        Log(QStringLiteral("Bylo načteno %1 produktů").arg(Response.Products->size()));
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Při načítání seznamu produktů z JSONu došlo k chybě: "),
                          error);
        Log(QStringLiteral("Obsah JSONu: ") + products->toJson());
    }
}
