/*
 * Assembles queries step by step and expresses two convenience calls through the virtual ones. The
 * builder methods change the query in place and return it for chaining. Filters add up, while an
 * order or a limit replaces the one before.
 */
#include "platform/cloud/DocumentDatabase.h"

namespace qm {

DocumentQuery& DocumentQuery::WhereEqual(std::string field, Json value) {
    Filters.push_back({std::move(field), Test::Equal, std::move(value)});
    return *this;
}

DocumentQuery& DocumentQuery::WhereGreater(std::string field, Json value) {
    Filters.push_back({std::move(field), Test::Greater, std::move(value)});
    return *this;
}

DocumentQuery& DocumentQuery::WhereContains(std::string field, Json value) {
    Filters.push_back({std::move(field), Test::Contains, std::move(value)});
    return *this;
}

DocumentQuery& DocumentQuery::OrderBy(std::string field) {
    OrderField = std::move(field);
    // Resets the direction too, so `OrderByDescending("a").OrderBy("b")` sorts by "b" ascending.
    IsDescending = false;
    return *this;
}

DocumentQuery& DocumentQuery::OrderByDescending(std::string field) {
    OrderField = std::move(field);
    IsDescending = true;
    return *this;
}

DocumentQuery& DocumentQuery::Limit(std::int64_t count) {
    MaxCount = count;
    return *this;
}

Task<std::vector<Document>> IDocumentDatabase::ListAsync(DocumentPath collection) {
    // No filter, order or limit is set, so this asks for the whole collection.
    return QueryAsync(DocumentQuery::In(std::move(collection)));
}

Task<> IDocumentDatabase::SetAsync(DocumentPath path, Json fields) {
    // A batch of one, so it replaces the whole document, dropping fields not given.
    WriteBatch batch;
    batch.Set(std::move(path), std::move(fields));
    return CommitAsync(std::move(batch));
}

}  // namespace qm
