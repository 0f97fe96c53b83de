/*
 * Registers the subcommands that run a local cloud and carries out the one that was typed. A
 * command is a record whose fields are filled through the options bound in Declare; parsing only
 * stores the record, and Operator::Run later hands it the cloud, so the order is construct, parse,
 * run. Commands without CallsFunctions do their work inside one transaction. FindPlayer,
 * ResolvePath and CallAs turn words from the line into accounts, paths and signed-in calls, and
 * bad input ends in an exception.
 */
#include "cloud/Operator.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "cloud/SamplePlayers.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "data/types/GameItem.h"
#include "logic/items/CouponLogic.h"
#include "platform/cloud/CloudPaths.h"
#include "platform/localcloud/server/AccessRules.h"
#include "platform/localcloud/server/AuthServer.h"
#include "platform/localcloud/server/ServerFunctions.h"
#include "platform/localcloud/server/ServerRecords.h"

namespace qm {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* ItemHelp = "TYPE:AMOUNT[:INDEX], as in Gem:100 or Cat:1:1000";

/// JSON where it is that, and otherwise plain text.
Json ValueOf(const std::string& text) {
    // So 42 becomes a number, while a bare word that does not parse is kept as a string.
    return Json::TryParse(text).value_or(Json(text));
}

// Makes one attachment per item, in the order given, and throws at the first that does not fit, so
// a caller never gets a partial list. No items give an empty array.
Json ParseItems(const Texts& items) {
    Json attachments = Json::Array();
    for (const std::string& item : items) {
        const Texts parts = Split(item, ':');
        const auto type = ParseEnum<GameItemType>(parts[0], true);
        const int amount = parts.size() > 1 ? ParseInt(parts[1]).value_or(0) : 0;
        // No third part means NoIndex, but a third part that is not a number leaves this empty and
        // the item is refused below. Cat:1:1000 gives index 1000, and Cat:1:x throws.
        const auto index = parts.size() > 2 ? ParseInt(parts[2]) : GameItem::NoIndex;
        // The type is tested first because the amount check dereferences it. A missing or
        // unreadable amount arrives here as 0. A fourth part, as in Gem:1:2:3, is refused rather
        // than ignored.
        if (!type || !IsGrantableAmount(*type, amount) || !index || parts.size() > 3) {
            throw ArgumentError(fmt::format("'{}' is not {}", item, ItemHelp));
        }
        attachments.Add(ServerRules::ComposeAttachment(EnumName(*type), amount, *index));
    }
    return attachments;
}

// Gives no time for an omitted option but throws for text that cannot be read, so a typing error
// is not mistaken for the default. MakeCoupons decides what no time means: now for the start, open
// for the end.
std::optional<DateTime> ParseTime(const std::string& text) {
    const auto time = DateTime::TryParseUtc(text);
    if (!time && !text.empty()) throw ArgumentError(fmt::format("'{}' is not a time such as 2026-03-09T14:00", text));
    return time;
}

struct ListPlayers {
    void Declare(CLI::App&) {}

    void Run(LocalCloud& cloud) const {
        for (const Account& account : cloud.Players().Named()) {
            // A ban is a document looked up by uid, while being disabled is a field of the account
            // itself, so one account can show both marks.
            const bool isBanned = AccessRules::IsBanned(cloud.Documents(), account.Uid);
            std::cout << fmt::format("{} {}{}{}\n", account.Uid, account.Name, account.IsDisabled ? " (disabled)" : "",
                                     isBanned ? " (banned)" : "");
        }
    }
};

struct EditAccount {
    std::string Name;
    // Empty when the option is not on the line, so that Run can tell "no change" from an explicit
    // false.
    std::optional<bool> IsDisabled, BypassesMaintenance;
    bool Delete = false;

    void Declare(CLI::App& line) {
        line.add_option("name", Name)->required();
        line.add_option("--disabled", IsDisabled, "Whether the account is shut out altogether");
        line.add_option("--bypass-maintenance", BypassesMaintenance, "Whether it may play during maintenance");
        line.add_flag("--delete", Delete, "Delete the account; its documents stay");
    }

    void Run(LocalCloud& cloud) const {
        // Deletion goes first and ignores the other options. FindPlayer throws for an unknown
        // name, where the FindOrCreate below would make an account just to delete it.
        if (Delete) return cloud.Players().Delete(Operator::FindPlayer(cloud, Name).Uid);
        if (IsBlank(Name)) throw ArgumentError("an account needs a name");
        // Trimmed so that stray spaces do not make a second account.
        Account account = cloud.Players().FindOrCreate(Trim(Name));
        account.IsDisabled = IsDisabled.value_or(account.IsDisabled);
        account.BypassesMaintenance = BypassesMaintenance.value_or(account.BypassesMaintenance);
        cloud.Players().Update(account);
        std::cout << account.Uid << '\n';
    }
};

struct AddSamples {
    // Befriend calls server functions, so Operator::Run must not wrap this command in a
    // transaction. Only the presence of this member counts: even set to false it would switch the
    // transaction off.
    static constexpr bool CallsFunctions = true;

    int Count = 30;
    int Weeks = 1;
    std::string Befriended;
    SamplePlayers::Relations Relations;

    void Declare(CLI::App& line) {
        line.add_option("count", Count)->check(CLI::Range(1, SamplePlayers::MaxCount))->capture_default_str();
        line.add_option("--weeks", Weeks, "Entries for this many weeks up to this one; the past ones closed")
            ->check(CLI::Range(1, SamplePlayers::MaxWeeks))
            ->capture_default_str();
        line.add_option("--befriend", Befriended, "A player whom the samples befriend, ask and name, by name or uid");
        line.add_option("--friends", Relations.Friends, "How many become that player's friends")
            ->check(CLI::NonNegativeNumber);
        line.add_option("--requests", Relations.Requests, "How many more send that player a request")
            ->check(CLI::NonNegativeNumber);
        line.add_option("--referrals", Relations.Referrals, "How many, from the first, name that player as inviter")
            ->check(CLI::NonNegativeNumber);
    }

    void Run(LocalCloud& cloud) const {
        // The samples get a transaction of their own, finished before Befriend signs in as them.
        // If befriending then throws, the samples stay.
        cloud.Transact([&] { SamplePlayers::Add(cloud, Count, Weeks); });
        if (!Befriended.empty()) SamplePlayers::Befriend(cloud, Operator::FindPlayer(cloud, Befriended), Relations);
    }
};

// Reaches functions that take a single text argument. CallAs sends it as a JSON string, so 5
// arrives as the text "5".
struct ActAs {
    static constexpr bool CallsFunctions = true;

    std::string Player, Function, Argument;

    void Declare(CLI::App& line) {
        line.add_option("player", Player, "By name or uid")->required();
        line.add_option("function", Function, "As in sendFriendRequest or createReferral")->required();
        line.add_option("argument", Argument, "Its one argument; @ann is her uid")->required();
    }

    void Run(LocalCloud& cloud) const {
        std::cout << Operator::CallAs(cloud, Player, Function, Argument).Dump() << '\n';
    }
};

struct SendMail {
    std::string Player, Title, Body;
    Texts Items;
    double Days = 30;
    int Count = 1;
    bool IsForEveryone = false;
    // Borrowed from the CLI::App that owns the subcommand. Run still reads the leftover words
    // through it, so the command line must outlive the run.
    const CLI::App* Line = nullptr;

    void Declare(CLI::App& line) {
        // Exactly one option of the group is required, so giving both or neither fails while
        // parsing, and Run can go by IsForEveryone alone.
        auto& address = *line.add_option_group("Address")->require_option(1);
        address.add_option("--to", Player, "A name or a uid");
        address.add_flag("--everyone", IsForEveryone);
        line.add_option("--title", Title, "In English, which any language without its own falls back to")->required();
        line.add_option("--body", Body);
        line.add_option("--item", Items, ItemHelp);
        line.add_option("--days", Days, "How long it can be claimed")
            ->check(CLI::PositiveNumber)
            ->capture_default_str();
        line.add_option("--count", Count, "As many mails, each its own")->check(CLI::Range(1, 500));
        line.footer(
            "--title-LANG TEXT and --body-LANG TEXT give the texts in another language: --title-ko, --title-ja...");
        // Lets the parser accept options it does not know, since language codes are open-ended.
        // Misspelt options get through as well, which is why ReadTranslations has to refuse
        // whatever is not a translation.
        line.allow_extras();
        Line = &line;
    }

    void Run(LocalCloud& cloud) const {
        Json titles = Json::Object({{"en", Title}});
        Json bodies = Json::Object({{"en", Body}});
        ReadTranslations(titles, bodies);
        DocumentStore store = cloud.Documents();
        const DocumentPath box =
            IsForEveryone ? CloudPaths::GlobalMail() : CloudPaths::Mail(Operator::FindPlayer(cloud, Player).Uid);
        const Json attachments = ParseItems(Items);
        // The last mail is stamped with the current time and the earlier ones before it: --count 3
        // gives now minus 2, 1 and 0 seconds, so none lies ahead of the cloud's clock. Each draws
        // its own number, padded to four digits, 7 becoming mail-0007.
        for (int i = 0; i < Count; ++i) {
            const std::string id = fmt::format("mail-{:04}", ServerRecords::NextNumber(store, "mail"));
            // One second apart, so that "the newest" is well defined.
            store.Set(box / id,
                      ServerRules::ComposeMail(titles, bodies, attachments, cloud.Now().AddSeconds(i - Count + 1),
                                               TimeSpan::FromDays(Days)));
            std::cout << id << '\n';
        }
    }

    /// "--title-ko TEXT" or "--body-zh-TW=TEXT", for any language code.
    void ReadTranslations(Json& titles, Json& bodies) const {
        const Texts extras = Line->remaining();
        for (size_t i = 0; i < extras.size(); ++i) {
            std::string option = extras[i];
            std::string text;
            // Splits at the first equals sign, so --title-ko=a=b gives the text a=b. Without one,
            // the next word is the text whatever it holds, and the extra step of i keeps it from
            // being read as an option.
            if (const auto equals = option.find('='); equals != std::string::npos) {
                text = option.substr(equals + 1);
                option.resize(equals);
            } else if (i + 1 < extras.size()) {
                text = extras[++i];
            } else {
                throw ArgumentError(fmt::format("{} needs a text", option));
            }
            const bool isTitle = option.starts_with("--title-");
            const std::string code = option.substr(isTitle ? 8 : 7);
            if ((!isTitle && !option.starts_with("--body-")) || !IsLanguageCode(code)) {
                throw ArgumentError(fmt::format("'{}' is neither --title-LANG nor --body-LANG", option));
            }
            (isTitle ? titles : bodies).Set(code, text);
        }
    }

    // Checks the shape only: 2 to 8 ASCII letters or hyphens. zh-TW passes, ko_KR fails on the
    // underscore and zh-Hant-TW on its length of 10.
    static bool IsLanguageCode(std::string_view code) {
        return code.size() >= 2 && code.size() <= 8 &&
               std::ranges::all_of(code, [](char c) { return IsAsciiLetter(c) || c == '-'; });
    }
};

struct MakeCoupons {
    Texts Codes, Items;
    std::string CampaignId, Start, End;
    bool IsUnique = false;
    int PerUserLimit = 1;

    void Declare(CLI::App& line) {
        line.add_option("codes", Codes, "4 to 20 letters and digits each")->required();
        line.add_option("--item", Items, ItemHelp)->required();
        line.add_option("--campaign", CampaignId, "A new campaign's id (default: the first code)");
        line.add_flag("--unique", IsUnique, "Each code serves one player only");
        line.add_option("--limit", PerUserLimit, "How many of the codes a player may redeem")
            ->check(CLI::PositiveNumber);
        line.add_option("--start", Start, "UTC (default: now)");
        line.add_option("--end", End, "UTC (default: never)");
    }

    // Codes are stored while later ones are still unchecked, and the campaign with its times and
    // rewards comes last. This counts on the single transaction that Operator::Run puts around the
    // command: a later throw must undo the codes already written, or they would point to a
    // campaign that was never stored.
    void Run(LocalCloud& cloud) const {
        DocumentStore store = cloud.Documents();
        // Codes is a required option, so there is a first element.
        const std::string campaignId = CampaignId.empty() ? CouponLogic::NormalizeCode(Codes[0]) : CampaignId;
        for (const std::string& raw : Codes) {
            const std::string code = CouponLogic::NormalizeCode(raw);
            if (!CouponLogic::IsValidCodeFormat(code))
                throw ArgumentError(fmt::format("'{}' is not a valid code", raw));
            // Storing an existing code again would tie it to this campaign instead of its own.
            if (ServerRecords::LoadCode(store, code)) throw ArgumentError(fmt::format("the code {} exists", code));
            ServerRecords::StoreCode(store, code, {campaignId});
        }
        if (ServerRecords::LoadCampaign(store, campaignId)) {
            throw ArgumentError(fmt::format("the campaign {} exists", campaignId));
        }
        ServerRecords::StoreCampaign(store, campaignId,
                                     {.Kind = std::string(IsUnique ? ServerRules::KindUnique : ServerRules::KindShared),
                                      .StartAtUtc = ParseTime(Start).value_or(cloud.Now()),
                                      .EndAtUtc = ParseTime(End),
                                      .PerUserLimit = PerUserLimit,
                                      .Rewards = ParseItems(Items)});
    }
};

struct Ban {
    std::string Player, Reason = "other", Message;
    bool IsSevere = false, Lift = false;
    std::optional<double> Days;

    void Declare(CLI::App& line) {
        line.add_option("player", Player)->required();
        line.add_option("--reason", Reason)->check(CLI::IsMember({"abuse", "cheat", "chargeback", "botting", "other"}));
        line.add_option("--message", Message, "Shown to the player");
        line.add_option("--days", Days, "(default: for good)")->check(CLI::PositiveNumber);
        line.add_flag("--severe", IsSevere);
        line.add_flag("--lift", Lift, "End the ban instead");
    }

    void Run(LocalCloud& cloud) const {
        const DocumentPath path = CloudPaths::Ban(Operator::FindPlayer(cloud, Player).Uid);
        // Lifting changes one field and leaves the reason, message and expiry in the record. The
        // other options are ignored.
        if (Lift) return cloud.Documents().SetField(path, "active", false);
        Json ban = Json::Object({{"active", true},
                                 {"reasonCode", Reason},
                                 {"severity", IsSevere ? "severe" : "standard"},
                                 {"message", Message}});
        // Written only with --days, so a reader has to take a missing expiresAt as a ban for good.
        // Fractions work: 0.5 bans for twelve hours.
        if (Days) ban.Set("expiresAt", Timestamp::Of(cloud.Now().AddDays(*Days)));
        cloud.Documents().Set(path, std::move(ban));
    }
};

struct SetGate {
    std::string MinVersion = "0.0.0", StoreUrl, Message;
    bool IsInMaintenance = false;

    void Declare(CLI::App& line) {
        line.add_option("--min-version", MinVersion, "Older games must update");
        line.add_option("--store-url", StoreUrl, "Where they are sent");
        line.add_flag("--maintenance", IsInMaintenance);
        line.add_option("--message", Message, "Shown during maintenance");
    }

    // The whole gate is written from the options, with defaults for those left out. So
    // --maintenance alone also puts the minimum version back to 0.0.0 and empties the store
    // address; to keep them, pass them again.
    void Run(LocalCloud& cloud) const {
        const Json maintenance = Json::Object({{"enabled", IsInMaintenance}, {"message", Message}});
        const Json entry =
            Json::Object({{"minVersion", MinVersion}, {"storeUrl", StoreUrl}, {"maintenance", maintenance}});
        cloud.Documents().Set(CloudPaths::BootGate(), Json::Object({{"ios", entry}, {"android", entry}}));
    }
};

struct SetRemoteValue {
    std::string Key;
    std::optional<std::string> Value;

    void Declare(CLI::App& line) {
        line.add_option("key", Key)->required();
        line.add_option("value", Value, "Without one, the key is removed");
    }

    // Reads all values, changes one and writes the set back, since a removed key has to disappear
    // from the document. A value is stored as text, unlike MarkSave's edits: 5 stays the string
    // "5".
    void Run(LocalCloud& cloud) const {
        Json values = cloud.Documents().FieldsOf(LocalCloud::RemoteValuesPath()).Members();
        values.Remove(Key);
        if (Value) values.Set(Key, *Value);
        cloud.Documents().Set(LocalCloud::RemoteValuesPath(), std::move(values));
    }
};

struct MarkSave {
    std::string Player;
    std::vector<std::array<std::string, 3>> Edits;

    void Declare(CLI::App& line) {
        line.add_option("player", Player)->required();
        line.add_option("--set", Edits, "First change a field of the save")->type_name("DOMAIN FIELD JSON");
    }

    void Run(LocalCloud& cloud) const {
        DocumentStore store = cloud.Documents();
        const std::string uid = Operator::FindPlayer(cloud, Player).Uid;
        // An account need not have a backup; this keeps the writes below from starting a save out
        // of nothing.
        if (!store.Get(CloudPaths::SaveSummary(uid))) throw NotFoundError(fmt::format("{} has no backup", Player));
        for (const auto& [domain, field, value] : Edits) {
            const DocumentPath path = CloudPaths::Save(uid) / domain;
            // Only a field that is already there can be changed, so a misspelt one stops the
            // command instead of being added.
            if (!store.FieldsOf(path).Contains(field)) {
                throw NotFoundError(fmt::format("the save has no field {} in {}", field, domain));
            }
            store.SetField(path, field, ValueOf(value));
        }
        // Drawn and written even without --set, so every successful run leaves a new mark on the
        // summary. The number 8 gives cs-8.
        const int revision = ServerRecords::NextNumber(store, "csRevision");
        store.SetField(CloudPaths::SaveSummary(uid), "csRevision", fmt::format("cs-{}", revision));
    }
};

struct Show {
    std::string Path;

    void Declare(CLI::App& line) { line.add_option("path", Path, "As in users/@ann/mail")->required(); }

    void Run(LocalCloud& cloud) const {
        const DocumentPath path = Operator::ResolvePath(cloud, Path);
        // A collection is printed as one object with the documents' ids as keys.
        Json shown = path.IsDocument() ? cloud.Documents().FieldsOf(path) : Json::Object();
        if (!path.IsDocument()) {
            for (const Document& each : cloud.Documents().Query(DocumentQuery::In(path)))
                shown.Set(each.Id(), each.Fields);
        }
        std::cout << shown.Dump() << '\n';
    }
};

}  // namespace

// Asks for exactly one subcommand, so after a successful parse one callback has filled _chosen.
// The callbacks hold this Operator's address, so it must stay alive and in place until the line is
// parsed.
Operator::Operator(CLI::App& app) {
    app.require_subcommand(1);
    Add<ListPlayers>(app, "players", "List the accounts");
    Add<EditAccount>(app, "account", "Make or change an account, and print its uid");
    Add<AddSamples>(app, "samples", "Add sample players with towns to the ranking's weeks");
    Add<ActAs>(app, "as", "Call a server function as a player would");
    Add<SendMail>(app, "mail", "Send a mail");
    Add<MakeCoupons>(app, "coupon", "Start a campaign with its codes");
    Add<Ban>(app, "ban", "Ban a player");
    Add<SetGate>(app, "gate", "Replace the boot gate; with no option, open it");
    Add<SetRemoteValue>(app, "remote", "Set a value of the remote configuration");
    Add<MarkSave>(app, "mark-save", "Mark a player's backup as changed by customer service");
    Add<Show>(app, "show", "Print a document or a collection");
}

// Must follow a successful parse: before it _chosen is empty, and calling it throws
// std::bad_function_call.
void Operator::Run(LocalCloud& cloud) const {
    if (!_isOneTransaction) return _chosen(cloud);
    cloud.Transact([&] { _chosen(cloud); });
}

Json Operator::CallAs(LocalCloud& cloud, const std::string& player, const std::string& function,
                      const std::string& argument) {
    // Doubles as the test for a known function, and comes before sign-in so that a misspelt name
    // opens no session.
    const std::string_view key = FunctionArgumentKey(function);
    if (key.empty()) throw ArgumentError(fmt::format("there is no function '{}'", function));
    const Account account = FindPlayer(cloud, player);
    if (account.Name.empty()) throw ArgumentError(fmt::format("{} has no account to sign in with", player));
    // The issued identity is exchanged for a session, and it is the session's token that goes into
    // the request. Identities are issued by account name, hence the check above for accounts found
    // by uid.
    const AuthServer::Session session =
        AuthServer::SignIn(cloud, {.ProviderId = std::string(AuthProviderIds::Google),
                                   .IdToken = AuthServer::IssueIdentity(cloud, account.Name)});
    // A leading @ always means a player, so an unknown name after it throws, and a literal text
    // that begins with @ cannot be sent.
    const std::string value = argument.starts_with('@') ? FindPlayer(cloud, argument.substr(1)).Uid : argument;

    HttpRequest request{.Method = "POST",
                        .Body = Json::Object({{"data", Json::Object({{std::string(key), value}})}}).Dump()};
    request.Headers.Set("Authorization", "Bearer " + session.IdToken);
    const HttpResponse response = ServeFunction(cloud, function, request);
    const Json body = Json::TryParse(response.Body).value_or(Json());
    // A function can also answer 200 with a result that means no; judging that is left to the
    // caller, as SamplePlayers::Befriend does.
    if (response.Status != 200) {
        throw ArgumentError(fmt::format("{} was refused: {}", function, body["error"]["message"].AsString()));
    }
    return body["result"];
}

// Names win over uids: if one account's name equals another's uid, the first is returned. It
// throws rather than returning an empty account, so callers use the result without a test.
Account Operator::FindPlayer(LocalCloud& cloud, const std::string& player) {
    if (const auto account = cloud.Players().FindByName(player)) return *account;
    if (const auto account = cloud.Players().FindByUid(player)) return *account;
    throw NotFoundError(fmt::format("there is no player '{}'", player));
}

DocumentPath Operator::ResolvePath(LocalCloud& cloud, const std::string& text) {
    Texts names = Split(text, '/');
    for (std::string& name : names) {
        // Only an @ at the start of a segment is replaced; a segment such as a@b stays as typed.
        if (name.starts_with('@')) name = FindPlayer(cloud, name.substr(1)).Uid;
    }
    return DocumentPath::Parse(Join(names, "/"));
}

}  // namespace qm
