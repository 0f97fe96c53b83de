#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Database.h"
#include "platform/cloud/DocumentDatabase.h"

namespace qm {

/// One database of the local cloud as the server sees it at one moment, with no access rules in the way.
class DocumentStore {
public:
    DocumentStore(Database& file, std::string databaseId, DateTime now)
        : _file(file), _databaseId(std::move(databaseId)), _now(now) {}

    static void CreateTables(Database& file);

    DateTime Now() const { return _now; }

    std::optional<Document> Get(const DocumentPath& path) const;
    /// Null when there is no such document.
    Json FieldsOf(const DocumentPath& path) const;
    std::vector<Document> Query(const DocumentQuery& query) const;
    std::int64_t Count(const DocumentQuery& query) const;

    void Set(const DocumentPath& path, Json fields);
    /// Changes one field, making the document if need be.
    void SetField(const DocumentPath& path, std::string_view field, Json value);
    void Delete(const DocumentPath& path);

private:
    Database& _file;
    std::string _databaseId;
    DateTime _now;
};

}  // namespace qm
