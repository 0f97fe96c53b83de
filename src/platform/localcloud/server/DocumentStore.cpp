/*
 * Keeps JSON documents as rows of one SQLite table and turns document queries into SQL over them.
 * Reads and writes by path go straight to the row, while queries pass through Selection, which
 * gathers the SQL text and its parameters side by side. The database id is part of the key and of
 * the conditions, so several databases share the table without seeing each other's rows. Malformed
 * paths, documents and field names are rejected with an InvalidArgument exception.
 */
#include "platform/localcloud/server/DocumentStore.h"

#include <fmt/format.h>

#include <algorithm>

namespace qm {
namespace {

/// An index only serves a query that spells its expressions as it does, so these fields are named in the SQL itself.
constexpr std::string_view IndexedFields[] = {"seasonId", "score", "_nicknameKey"};

// "collection" holds the parent's full path and "kind" only its last name, so a group query can
// match collections of one name under different parents. The ranking index follows the order of a
// query that fixes the kind and season and sorts by score, with the path last to settle ties.
constexpr std::string_view Schema[] = {
    "CREATE TABLE IF NOT EXISTS documents(db TEXT, path TEXT, collection TEXT, kind TEXT, fields TEXT,"
    " PRIMARY KEY(db, path))",
    "CREATE INDEX IF NOT EXISTS listing ON documents(db, collection, path)",
    "CREATE INDEX IF NOT EXISTS ranking ON documents(db, kind, json_extract(fields, '$.seasonId'),"
    " json_extract(fields, '$.score'), path)",
    "CREATE INDEX IF NOT EXISTS nicknames ON documents(db, collection, json_extract(fields, '$._nicknameKey'))",
};

[[noreturn]] void Reject(std::string_view reason) {
    throw FirestoreException(DocumentStatus::InvalidArgument, reason);
}

void RequireDocument(const DocumentPath& path) {
    if (!path.IsDocument()) Reject("The path is not a document's.");
}

/// A value as `json_extract` would give it.
SqlValue ToSql(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) return value.AsDouble();
    // SQLite has no boolean: json_extract gives 1 for true and 0 for false, so the parameter must
    // be a number as well.
    if (value.IsBool()) return std::int64_t{value.AsBool()};
    return value.IsString() ? value.AsString() : value.Dump();
}

/// The SQL for one query. Whatever came from the caller is a parameter of it.
class Selection {
public:
    // Builds the conditions only. The order and limit are added apart, because a count needs
    // neither. Bind must run in step with the text, as each placeholder's number is the
    // parameter's position: the database id is ?1 and the collection ?2.
    Selection(std::string_view columns, const std::string& databaseId, const DocumentQuery& query) {
        if (query.Collection.IsDocument()) Reject("The path is not a collection's.");
        Text = fmt::format("SELECT {} FROM documents WHERE db = {}", columns, Bind(databaseId));
        Require(query.IsGroup ? "kind" : "collection", "=", Bind(query.Collection.Text()));
        for (const auto& filter : query.Filters) AddFilter(filter);
        // A document that lacks the order field is left out of the results, not sorted to one end.
        if (!query.OrderField.empty()) Require(Field(query.OrderField), "IS NOT", "NULL");
    }

    void AddOrder(const DocumentQuery& query) {
        const std::string_view direction = query.IsDescending ? "DESC" : "ASC";
        Text += " ORDER BY ";
        if (!query.OrderField.empty()) Text += fmt::format("{} {}, ", Field(query.OrderField), direction);
        // The path settles ties, so documents with equal values come in the same order on each
        // run. It follows the query's direction, which lets one index be read forwards or
        // backwards.
        Text += fmt::format("path {}", direction);
        // SQLite takes a negative LIMIT as no limit at all, so a count below zero is raised to 0
        // and yields nothing.
        if (query.MaxCount) Text += " LIMIT " + Bind(std::max<std::int64_t>(0, *query.MaxCount));
    }

    std::string Text;
    std::vector<SqlValue> Parameters;

private:
    void AddFilter(const DocumentQuery::Filter& filter) {
        const std::string value = Bind(ToSql(filter.Value));
        if (filter.Is == DocumentQuery::Test::Contains) {
            const std::string field = FieldPath(filter.Field);
            // json_each would also walk a map or yield a lone value as one row, so the field must
            // be an array first. The path is bound once and its numbered placeholder used twice.
            Require(fmt::format("json_type(fields, {})", field), "=", "'array'");
            return Require(value, "IN", fmt::format("(SELECT value FROM json_each(fields, {}))", field));
        }
        const std::string field = Field(filter.Field);
        if (filter.Is == DocumentQuery::Test::Equal) return Require(field, "=", value);

        // Only values of the same kind compare. To SQLite, any text is greater than any number, and a map is a text.
        Require(field, ">", value);
        // The empty text is the least of all texts and sorts above any number, so "less than ''"
        // keeps numbers only. With a bound of 10, a score of 12 passes and the text "abc" does
        // not.
        if (filter.Value.IsNumber()) return Require(field, "<", "''");
        Require(fmt::format("json_type(fields, {})", FieldPath(filter.Field)), "=",
                filter.Value.IsString() ? "'text'" : "'object'");
    }

    void Require(std::string_view left, std::string_view relation, std::string_view right) {
        Text += fmt::format(" AND {} {} {}", left, relation, right);
    }

    std::string Field(const std::string& name) { return fmt::format("json_extract(fields, {})", FieldPath(name)); }

    // An indexed name is written from the constant, as '$.score'; any other becomes a parameter,
    // as $."level". The quotes make a name such as a.b one key instead of a step into a map.
    std::string FieldPath(const std::string& name) {
        const auto* indexed = std::ranges::find(IndexedFields, name);
        if (indexed != std::end(IndexedFields)) return fmt::format("'$.{}'", *indexed);
        // It would end the quoted key early and change what the path means.
        if (name.find('"') != std::string::npos) Reject("A field's name holds a quotation mark.");
        return Bind(fmt::format("$.\"{}\"", name));
    }

    std::string Bind(SqlValue value) {
        Parameters.push_back(std::move(value));
        return fmt::format("?{}", Parameters.size());
    }
};

}  // namespace

void DocumentStore::CreateTables(Database& file) {
    for (const std::string_view statement : Schema) file.Run(statement);
}

std::optional<Document> DocumentStore::Get(const DocumentPath& path) const {
    Json fields = FieldsOf(path);
    if (fields.IsNull()) return std::nullopt;
    return Document{path, std::move(fields)};
}

Json DocumentStore::FieldsOf(const DocumentPath& path) const {
    RequireDocument(path);
    const auto rows = _file.Run("SELECT fields FROM documents WHERE db = ? AND path = ?", {_databaseId, path.Text()});
    return rows.empty() ? Json() : Json::Parse(std::get<std::string>(rows[0][0]));
}

std::vector<Document> DocumentStore::Query(const DocumentQuery& query) const {
    Selection selection("path, fields", _databaseId, query);
    selection.AddOrder(query);
    std::vector<Document> documents;
    for (const SqlRow& row : _file.Run(selection.Text, selection.Parameters)) {
        documents.push_back(
            {DocumentPath::Parse(std::get<std::string>(row[0])), Json::Parse(std::get<std::string>(row[1]))});
    }
    return documents;
}

std::int64_t DocumentStore::Count(const DocumentQuery& query) const {
    const Selection selection("count(*)", _databaseId, query);
    const auto count = std::get<std::int64_t>(_file.Run(selection.Text, selection.Parameters)[0][0]);
    // A LIMIT would apply to the single row that holds the count, so the maximum is applied here.
    // With 25 matches, a maximum of 10 gives 10, one of -3 gives 0 and none gives 25.
    return std::clamp<std::int64_t>(query.MaxCount.value_or(count), 0, count);
}

void DocumentStore::Set(const DocumentPath& path, Json fields) {
    RequireDocument(path);
    if (!fields.IsObject()) Reject("A document must be a map.");
    // Only top-level values are compared with the server-time marker; one nested in a map or list
    // is stored as it is. All markers in a document get the same moment, the one the store was
    // made with.
    const Json serverTime = Timestamp::ServerTime();
    for (auto& [name, value] : fields.AsObject()) {
        if (value == serverTime) value = Timestamp::Of(_now);
    }
    const DocumentPath collection = path.Parent();
    // Replaces the whole row, so fields missing from the new map are gone. SetField reads the old
    // ones first for that reason.
    _file.Run("INSERT OR REPLACE INTO documents VALUES(?, ?, ?, ?, ?)",
              {_databaseId, path.Text(), collection.Text(), collection.Id(), fields.Dump()});
}

// Reads, changes and rewrites the whole document. Run it inside a transaction where another
// process may write the same document, or the later write drops the earlier one's change.
void DocumentStore::SetField(const DocumentPath& path, std::string_view field, Json value) {
    Json fields = FieldsOf(path);
    fields.Set(field, std::move(value));
    Set(path, std::move(fields));
}

void DocumentStore::Delete(const DocumentPath& path) {
    RequireDocument(path);
    _file.Run("DELETE FROM documents WHERE db = ? AND path = ?", {_databaseId, path.Text()});
}

}  // namespace qm
