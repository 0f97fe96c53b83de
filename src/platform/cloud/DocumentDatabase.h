#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/Task.h"
#include "platform/cloud/Document.h"

namespace qm {

/// Which documents to list or count: `DocumentQuery::In(mail).WhereEqual("status", "unclaimed").Limit(10)`.
/// Fields are top-level ones. Documents come in order of path unless a field orders them; those without it are left
/// out.
struct DocumentQuery {
    enum class Test { Equal, Greater, Contains };
    struct Filter {
        std::string Field;
        Test Is;
        Json Value;
    };

    static DocumentQuery In(DocumentPath collection) { return {.Collection = std::move(collection)}; }
    /// Every collection of that name, wherever it is.
    static DocumentQuery InGroup(std::string_view name) { return {.Collection = {name}, .IsGroup = true}; }

    DocumentQuery& WhereEqual(std::string field, Json value);
    DocumentQuery& WhereGreater(std::string field, Json value);
    /// The field is an array that holds the value.
    DocumentQuery& WhereContains(std::string field, Json value);
    DocumentQuery& OrderBy(std::string field);
    DocumentQuery& OrderByDescending(std::string field);
    DocumentQuery& Limit(std::int64_t count);

    DocumentPath Collection;
    bool IsGroup = false;
    std::vector<Filter> Filters;
    std::string OrderField;
    bool IsDescending = false;
    std::optional<std::int64_t> MaxCount;
};

/// Writes that are committed together or not at all.
class WriteBatch {
public:
    struct Write {
        DocumentPath Path;
        /// None deletes the document.
        std::optional<Json> Fields;
    };

    /// Replaces the whole document.
    void Set(DocumentPath path, Json fields) { _writes.push_back({std::move(path), std::move(fields)}); }
    /// The collections below the document stay.
    void Delete(DocumentPath path) { _writes.push_back({std::move(path), std::nullopt}); }

    const std::vector<Write>& Writes() const { return _writes; }
    int Size() const { return static_cast<int>(_writes.size()); }

private:
    std::vector<Write> _writes;
};

/// The hosted document database, as the signed-in player. Every read asks the server. Calls are served in their order,
/// answer on a later frame and fail with `FirestoreException`.
class IDocumentDatabase {
public:
    virtual ~IDocumentDatabase() = default;

    /// Keeps nothing on disk for use offline. Throws once the database has been used.
    virtual void DisablePersistence() = 0;

    /// None when there is no such document.
    virtual Task<std::optional<Document>> GetAsync(DocumentPath path) = 0;
    virtual Task<std::vector<Document>> QueryAsync(DocumentQuery query) = 0;
    virtual Task<std::int64_t> CountAsync(DocumentQuery query) = 0;
    virtual Task<> CommitAsync(WriteBatch batch) = 0;

    Task<std::vector<Document>> ListAsync(DocumentPath collection);
    Task<> SetAsync(DocumentPath path, Json fields);
};

}  // namespace qm
