/*
 * Gives the category list either from the categories cache, when it reports ready, or from a
 * "CategoriesList" call whose answer fills the cache. Both paths leave Response.Categories holding
 * owned copies, and Execute empties it first. The Read step catches its own errors, so once the
 * server has answered, Run returns true even if reading failed.
 */
#include "api/ClientRequestCategoriesList.h"

#include "core/Log.h"
#include "records/CategoriesCache.h"

TClientRequestCategoriesList::TClientRequestCategoriesList() {
    Log(QStringLiteral("Vytvořen požadavek na stažení seznamu kategorií"));
}

QByteArray TClientRequestCategoriesList::RequestData() const {
    return RequestText(Envelope(Method));
}

bool TClientRequestCategoriesList::Execute() {
    Response.ClearStatus();
    Response.Categories.reset();
    TCategoriesCache& cache = GetCategoriesCache();
    // The cache path sets Status true without contacting the server. Cached items that are not
    // TDataCategory fail the dynamic_cast and are skipped.
    if (cache.IsReady()) {
        Log(QStringLiteral("Cache kategorií je k dispozici"));
        Response.Categories.emplace();
        for (const auto& item : cache.Items())
            if (const auto* category = dynamic_cast<const TDataCategory*>(item.get()))
                Response.Categories->push_back(CloneAs(*category));
        Response.Status = true;
        Log(QStringLiteral("Seznam kategorií byl načten z cache"));
        return true;
    }

    // A reading error still counts as a call made: the server did answer.
    Call call;
    call.Log = CallLog::Full;
    call.Preparing = QStringLiteral("Příprava volání stažení seznamu kategorií");
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) {
        try {
            ParseResponseData(answer);
        } catch (const std::exception& error) {
            ReportCaughtError(QStringLiteral("Při zpracovávání odpovědi došlo k chybě: "), error);
        }
    };
    return Run(Response, call);
}

void TClientRequestCategoriesList::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer =
        ReadAnswer(aResponseData, Response, StatusReader::Literal, {true, true, true});
    // Categories are read only when the status is true; otherwise Categories stays unset.
    if (Response.Status)
        ReadCategories(answer);
}

void TClientRequestCategoriesList::ReadCategories(const JsonValue& aAnswer) {
    const JsonValue* categories = aAnswer.find(u"categories");
    // The list is set even when the answer has no categories key; that empty list is then saved if
    // the cache is not ready.
    Response.Categories.emplace();
    try {
        if (categories) {
            Log(QStringLiteral("Příprava na načtení seznamu kategorií z JSONu"));
            for (const JsonValue& element : Elements(*categories)) {
                auto category = std::make_unique<TDataCategory>();
                // Elements whose Assign refuses them are dropped.
                if (category->Assign(element))
                    Response.Categories->push_back(std::move(category));
            }
            Log(QStringLiteral("Bylo načteno %1 kategorií").arg(Response.Categories->size()));
        } else {
            Log(QStringLiteral("Seznam kategorií v JSONu nebyl nalezen"));
        }
        // Saves only into a cache that is not ready. If Elements throws on a non-array, the save
        // is skipped.
        TCategoriesCache& cache = GetCategoriesCache();
        if (!cache.IsReady()) {
            Log(QStringLiteral("Ukládám kategorie do cache"));
            cache.Save(*Response.Categories);
        }
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Při načítání seznamu kategorií z JSONu došlo k chybě: "),
                          error);
        Log(QStringLiteral("Obsah JSONu: ") + (categories ? categories->toJson() : QString()));
    }
}
