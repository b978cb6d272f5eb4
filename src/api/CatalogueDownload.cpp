/*
 * Lets the category and product caches download themselves: each fetcher makes a fresh request,
 * runs it and returns whether Execute succeeded, leaving the saving to the request.
 */
#include "api/CatalogueDownload.h"

#include "api/ClientRequestCategoriesList.h"
#include "api/ClientRequestProductsList.h"
#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"

// The requests save what they download into the caches themselves.
void InstallCatalogueFetchers() {
    GetCategoriesCache().SetFetcher([](TCategoriesCache&) {
        TClientRequestCategoriesList request;
        return request.Execute();
    });
    GetProductsCache().SetFetcher([](TProductsCache&) {
        TClientRequestProductsList request(0);
        return request.Execute();
    });
}
