/*
 * Sends each catalogue query either to a function that has been installed or to the server request
 * classes. Executed, status, error message and the owned list are copied into an answer. The
 * installed functions live in function-local statics, created on first use and shared for the
 * whole process.
 */
#include "screens/catalogue/CatalogueQuery.h"

#include "api/ClientRequestCategoriesList.h"
#include "api/ClientRequestProductsList.h"

namespace CatalogueQuery {
namespace {

CategoriesRequest& categoriesRequest() {
    // Starts as an empty function, so the server request is used until one is installed.
    static CategoriesRequest request;
    return request;
}

ProductsRequest& productsRequest() {
    static ProductsRequest request;
    return request;
}

TCategoriesAnswer RequestCategories() {
    TClientRequestCategoriesList request;
    TCategoriesAnswer answer;
    answer.Executed = request.Execute();
    answer.Status = request.Response.Status;
    answer.ErrorMessage = request.Response.ErrorMessage;
    // With no list in the response, the answer keeps its empty list.
    if (request.Response.Categories)
        answer.Categories = std::move(*request.Response.Categories);
    return answer;
}

TProductsAnswer RequestProducts(int aIDCategory) {
    TClientRequestProductsList request(aIDCategory);
    TProductsAnswer answer;
    answer.Executed = request.Execute();
    answer.Status = request.Response.Status;
    answer.ErrorMessage = request.Response.ErrorMessage;
    if (request.Response.Products)
        answer.Products = std::move(*request.Response.Products);
    return answer;
}

} // namespace

TCategoriesAnswer Categories() {
    // An empty std::function converts to false, which falls back to the server request.
    return categoriesRequest() ? categoriesRequest()() : RequestCategories();
}

TProductsAnswer Products(int aIDCategory) {
    return productsRequest() ? productsRequest()(aIDCategory) : RequestProducts(aIDCategory);
}

void SetCategoriesRequest(CategoriesRequest aRequest) {
    categoriesRequest() = std::move(aRequest);
}

void SetProductsRequest(ProductsRequest aRequest) {
    productsRequest() = std::move(aRequest);
}

} // namespace CatalogueQuery
