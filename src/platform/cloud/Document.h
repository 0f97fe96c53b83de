#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Error.h"
#include "core/json/Json.h"
#include "core/time/DateTime.h"

namespace qm {

QM_ENUM(DocumentStatus, InvalidArgument, NotFound, PermissionDenied, Unavailable);

/// A failure of the document database. Its message begins with the status: "PERMISSION_DENIED: ...".
class FirestoreException : public Error {
public:
    FirestoreException(DocumentStatus status, std::string_view detail);

    std::string_view Kind() const override { return "FirestoreException"; }
    DocumentStatus Status() const { return _status; }

private:
    DocumentStatus _status;
};

/// Where a collection or a document is: collection, id, collection, id... It is put together from single names and
/// throws for one that is not, or for no name at all, so an id from outside can never lead to another place.
class DocumentPath {
public:
    DocumentPath(std::initializer_list<std::string_view> names);
    /// Reads "users/ann/mail".
    static DocumentPath Parse(std::string_view text);
    static bool IsValidName(std::string_view name);

    DocumentPath operator/(std::string_view name) const;
    DocumentPath Parent() const;
    /// The last name: a document's id or a collection's name.
    const std::string& Id() const { return _names.back(); }
    const std::vector<std::string>& Names() const { return _names; }
    bool IsDocument() const { return _names.size() % 2 == 0; }
    std::string Text() const;

    bool operator==(const DocumentPath&) const = default;

private:
    void Append(std::string_view name);

    std::vector<std::string> _names;
};

struct Document {
    DocumentPath Path;
    /// An object.
    Json Fields;

    const std::string& Id() const { return Path.Id(); }
    const Json& operator[](std::string_view field) const { return Fields[field]; }
};

/// Times as values of a document. They are distinct from texts and numbers, and compare in order of time.
namespace Timestamp {

Json Of(DateTime utc);
/// As a top-level field, the database replaces this by its own time when the write commits.
Json ServerTime();
/// None for a value of any other kind.
std::optional<DateTime> Read(const Json& value);

}  // namespace Timestamp

}  // namespace qm
