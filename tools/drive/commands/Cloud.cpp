// The running game's local cloud: the operator's commands, a look at its documents, and trouble on the line.

#include "cloud/Operator.h"
#include "core/time/Clock.h"
#include "drive/Script.h"
#include "drive/commands/GameCloud.h"
#include "platform/Environment.h"
#include "platform/localcloud/CloudLink.h"

namespace qm {

// Opens the running game's cloud file for a command to read or change. It first waits until the
// workers are idle, so that work under way does not cross with the command's own. The cloud is
// given the server's time and not the device's.
LocalCloud OpenGameCloud() {
    Workers::WaitUntilIdle();
    return {Environment::Current().CloudFile, CloudLink::Current().ServerNow()};
}

// Puts uids in place of @names: if ann's uid is u7, users/@ann/mail becomes users/u7/mail. A name
// that no player bears stays as written, its @ included, and so does all other text.
std::string ResolvePlayerUids(std::string_view text) {
    // Text without an @ returns here, which spares it the wait for the workers and the opening of
    // the cloud.
    if (text.find('@') == std::string_view::npos) return std::string(text);
    LocalCloud cloud = OpenGameCloud();
    const auto isNameCharacter = [](char c) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can have
        // outside ASCII.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    };
    std::string resolved;
    for (size_t at = 0; at < text.size();) {
        // Each round takes one plain character, or an @ with all the name characters after it:
        // x@ann/ is read as x, @ann and /. An @ with no name after it is copied like any other
        // character.
        size_t end = at + 1;
        while (text[at] == '@' && end < text.size() && isNameCharacter(text[end])) ++end;
        const auto account =
            end > at + 1 ? cloud.Players().FindByName(std::string(text.substr(at + 1, end - at - 1))) : std::nullopt;
        resolved += account ? account->Uid : std::string(text.substr(at, end - at));
        at = end;
    }
    return resolved;
}

namespace {

void Operate(Driver&, const Arguments& arguments) {
    CLI::App app;
    const Operator commands(app);
    // CLI11 wants a vector of arguments with the last one first, hence the reverse iterators.
    app.parse(std::vector(arguments.Words().rbegin(), arguments.Words().rend()));
    // Opened only after parsing, which throws on a malformed command, so such a command never gets
    // as far as the cloud.
    LocalCloud cloud = OpenGameCloud();
    commands.Run(cloud);
}
QM_COMMAND("cloud", "COMMAND...: a command of quiltmoor-cloud, on the game's cloud", Operate);

void BreakCall(Driver&, const Arguments& arguments) {
    // The place in this list is cast to CloudFault below, so the words have to stay in the order
    // of that enum's values.
    const int fault = arguments.Choice(0, {"none", "unreachable", "lost-reply", "stall", "unanswered", "refused"});
    // Names are resolved once, when the command runs, and not for each call; a player who joins
    // later is not matched by an @name given now.
    const std::string target = arguments.Count() > 1 ? ResolvePlayerUids(arguments.Rest(1)) : "";
    // Replaces the interceptor set before, so faults do not add up and "none" ends the trouble.
    // Both values are captured by copy because the function outlives this command.
    CloudLink::Current().Intercept = [fault, target](const CloudCall& call) {
        // The kind leads, so that "Commit users/" is the uploads alone and not the reads of the same documents.
        // A closing "$" holds the text to the end, so that "users/@ann/mail$" is not ".../mailClaims" too.
        const std::string callText = EnumName(call.Kind) + " " + call.Target + (target.ends_with('$') ? "$" : "");
        return callText.find(target) == std::string::npos ? CloudFault::None : static_cast<CloudFault>(fault);
    };
}
QM_COMMAND(
    "cloud-fault",
    "none|unreachable|lost-reply|stall|unanswered|refused [TEXT]: break the calls whose kind and path or function, "
    "as in 'Commit users/' or 'Function claimMail', has TEXT (@name for a uid, a closing $ for its end); without it, "
    "every call",
    BreakCall);

void EditDocument(Driver&, const Arguments& arguments) {
    LocalCloud cloud = OpenGameCloud();
    const DocumentPath path = Operator::ResolvePath(cloud, arguments.Text(0));
    // Only PATH and FIELD means removal: the document is read whole, loses the field and is
    // written back.
    if (arguments.Count() == 2) {
        Json fields = cloud.Documents().FieldsOf(path);
        // Without this test, removing a field from a missing document would go on to write one.
        if (fields.IsNull()) throw ScriptError("cloud-edit: there is no such document");
        fields.Remove(arguments.Text(1));
        return cloud.Documents().Set(path, std::move(fields));
    }
    const std::string value = arguments.Rest(2);
    // A value that parses as JSON is stored as what it is, so 3 becomes a number; one that does
    // not, such as Ann, is stored as a string.
    cloud.Documents().SetField(path, arguments.Text(1), Json::TryParse(value).value_or(Json(value)));
}
QM_COMMAND("cloud-edit",
           "PATH FIELD [JSON]: change a document, as another device might; without JSON, remove the field",
           EditDocument);

void ShiftClock(Driver&, const Arguments& arguments) {
    // Sets the offset and does not add to it: 60 and then 10 leave the server 10 seconds ahead. A
    // negative number puts it behind.
    CloudLink::Current().ServerClockOffset = TimeSpan::FromSeconds(arguments.Integer(0));
}
QM_COMMAND("cloud-clock", "SECONDS: how far the server's clock is ahead of the device's", ShiftClock);

/// By seconds, or to a date: a script that lets the monkey loose cannot know how much time it let pass.
void ShiftDeviceClock(Driver&, const Arguments& arguments) {
    if (arguments.Text(0) != "to") {
        // Counts from the present date, so giving 60 twice moves it by 120, unlike 'cloud-clock'.
        Clock::SetUtcNow(Clock::UtcNow() + TimeSpan::FromSeconds(arguments.Integer(0)));
        return;
    }
    const auto date = DateTime::TryParseUtc(arguments.Text(1));
    if (!date) throw ScriptError("device-clock to wants a time such as 2026-06-10T12:00:00Z");
    Clock::SetUtcNow(*date);
}
QM_COMMAND("device-clock", "SECONDS | to ISO_UTC: move the device's date, and the server's with it; no time passes",
           ShiftDeviceClock);

Finding HasDocument(Driver&, const Arguments& arguments) {
    LocalCloud cloud = OpenGameCloud();
    const Json fields = cloud.Documents().FieldsOf(Operator::ResolvePath(cloud, arguments.Text(0)));
    // With the path alone only existence is asked; a missing document reads as null.
    if (arguments.Count() == 1) return !fields.IsNull();
    const Json& found = fields[arguments.Text(1)];
    const std::string wanted = arguments.Rest(2);
    // The wanted value is read just as 'cloud-edit' reads the one it writes, so 3 matches the
    // number and not a text "3".
    return {found == Json::TryParse(wanted).value_or(Json(wanted)), found.Dump()};
}
QM_CONDITION("document", "PATH [FIELD JSON]: the cloud has it, as in users/@ann/meta/summary level 3", HasDocument);

Finding CountsDocuments(Driver&, const Arguments& arguments) {
    LocalCloud cloud = OpenGameCloud();
    const auto count = cloud.Documents().Count(DocumentQuery::In(Operator::ResolvePath(cloud, arguments.Text(0))));
    return {count == arguments.Integer(1), std::to_string(count)};
}
QM_CONDITION("documents", "COLLECTION COUNT: the cloud holds that many in it, as in publicProfiles 2", CountsDocuments);

}  // namespace
}  // namespace qm
