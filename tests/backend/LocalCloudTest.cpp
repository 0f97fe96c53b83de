/*
 * Runs a player's client calls for documents, accounts, functions, push and remote values against
 * a cloud that lives in a local file, and checks what each call returns and what is stored
 * afterwards. Db() and Auth() act as whoever is signed in and so meet the access rules, while
 * Server() reaches the stored documents past those rules, to seed a case or to look at its result.
 * The access tests sign a player in first and then walk a table of cases, each naming a path or
 * fields and the outcome expected. In several tables the rows build on what earlier rows stored,
 * so their order matters. Time moves through Clock::Advance, which lets tokens, bans and logins
 * expire without waiting.
 */
#include <sys/stat.h>

#include <thread>

#include "backend/documents/save/PlayerDocuments.h"
#include "core/Encoding.h"
#include "core/text/Strings.h"
#include "data/types/PaintColorRef.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/progress/TownBounds.h"
#include "logic/time/JwtReaders.h"
#include "platform/RemoteConfig.h"
#include "platform/cloud/CloudApp.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/localcloud/LocalPushMessaging.h"
#include "platform/localcloud/LocalSignIn.h"
#include "platform/localcloud/server/AccessRules.h"
#include "platform/localcloud/server/ServerFunctions.h"
#include "platform/localcloud/server/ServerRecords.h"
#include "support/CloudTest.h"
#include "support/TestTables.h"

namespace qm {
namespace {

// Turns a call's outcome into a plain value, so that a table can list it beside the call's input:
// IsAllowed and MayWrite for documents, RefusalOf for accounts.
class LocalCloudTest : public CloudTest {
protected:
    /// The ranking's week at the test's time; the next one has not begun.
    static constexpr const char* Week = "2026-W24";

    // The limits on towns follow the loaded tables, so the tables must be there before a test body
    // runs. A test may load others later to move those limits.
    LocalCloudTest() { LoadTables(); }

    // The port is looked up at each call, so no test holds on to a database from before
    // RestartEngine.
    static IDocumentDatabase& Db() { return *Ports::Get<ICloudApp>().OpenDatabase(""); }
    // Puts uids in place of the capitals ANN and BOB wherever they stand, even inside one name:
    // "friendEdges/ANN_BOB" gets both uids joined by the underscore. A path in these tests must
    // not use those letters for anything else.
    DocumentPath PathOf(std::string_view text) {
        return DocumentPath::Parse(ReplaceAll(ReplaceAll(text, "ANN", UidOf("ann")), "BOB", UidOf("bob")));
    }

    // Drops the call's result, so reading a document that does not exist still counts as allowed.
    // A Firestore error other than PERMISSION_DENIED also returns false but fails the test, so a
    // bad path or a lost call cannot pass for a refusal by the rules.
    template <class T>
    bool IsAllowed(const Task<T>& call) {
        try {
            Await(call);
            return true;
        } catch (const FirestoreException& error) {
            EXPECT_TRUE(ContainsText(error.what(), "PERMISSION_DENIED"));
            return false;
        }
    }
    // An empty object leaves no field to object to, so the answer depends on the path and the
    // player. A write that is allowed really happens and leaves its document behind.
    bool MayWrite(std::string_view path) { return IsAllowed(Db().SetAsync(PathOf(path), Json::Object())); }

    // No value means that the call succeeded. Only AuthError is caught, so an exception of another
    // type ends the test.
    template <class T>
    std::optional<AuthErrorCode> RefusalOf(const Task<T>& call) {
        try {
            Await(call);
            return std::nullopt;
        } catch (const AuthError& error) {
            return error.Code();
        }
    }
};

TEST_F(LocalCloudTest, ValuesKeepTheirKindsAndCallsTheirOrder) {
    // The quote and the SQL in the last name must be kept as plain text: run as part of a
    // statement, they would break the write or drop the table.
    const DocumentPath path = CloudPaths::Save(SignIn("ann")) / "o'; DROP TABLE documents; --";
    // Each value is one that a careless store changes: 9007199254740993 is 2^53 + 1, which a
    // double rounds to ...992; 2.0 could come back as a whole number; and the text holds a zero
    // character that would cut a C string short.
    Json fields = Json::Parse(R"({"whole":9007199254740993,"real":2.0,"text":"냥'\u0000","list":[null,{"a":true}]})");
    fields.Set("at", Timestamp::ServerTime());
    // The placeholder for the server's time must come back as exactly this moment, so the clock
    // must not be moved before the writes below are sent.
    const DateTime sent = Clock::UtcNow();
    // None of the twenty drafts is awaited, nor is the write after them. The read sees the final
    // fields only if the calls are carried out in the order they were made; out of order, it could
    // find a draft.
    for (int i = 0; i < 20; ++i) Db().SetAsync(path, Json::Object({{"draft", i}})).Forget();
    Db().SetAsync(path, fields).Forget();
    const auto read = Db().GetAsync(path);
    // A call never completes inside the line that makes it; the result comes only once the test
    // waits.
    EXPECT_FALSE(read.IsDone());
    fields.Set("at", Timestamp::Of(sent));
    EXPECT_EQ(Await(read).value().Fields.Dump(), fields.Dump());
}

TEST_F(LocalCloudTest, TheRankingSpansPlayersAndIgnoresWhatIsNoScore) {
    // The scores 9, 100 and 20 tell numeric order from text order: descending as numbers gives b,
    // c, a, but as text "9" would come before "20" and "100". Entries e and f hold a null and a
    // text where a score belongs.
    const std::tuple<const char*, const char*, Json> entries[] = {
        {"a", "w1", 9}, {"b", "w1", 100}, {"c", "w1", 20}, {"d", "w2", 500}, {"e", "w1", nullptr}, {"f", "w2", "much"}};
    for (const auto& [uid, week, score] : entries) {
        Server().Set(CloudPaths::RankEntries(uid) / week, Json::Object({{"seasonId", week}, {"score", score}}));
    }
    const auto week = [](const char* id) {
        return DocumentQuery::InGroup(CloudPaths::RankGroup).WhereEqual("seasonId", id);
    };
    std::string owners;
    for (const Document& entry : Await(Db().QueryAsync(week("w1").OrderByDescending("score"))))
        owners += entry.Path.Parent().Parent().Id();
    EXPECT_EQ(owners, "bca");
    // The comparison is strict, so 100 and 20 count but 9 does not. In w2 only 500 counts: the
    // text "much" is not taken as greater than a number.
    EXPECT_EQ(Await(Db().CountAsync(week("w1").WhereGreater("score", 9))), 2);
    EXPECT_EQ(Await(Db().CountAsync(week("w2").WhereGreater("score", 9))), 1);
}

TEST_F(LocalCloudTest, APlayerReachesOnlyWhatIsTheirsOrPublic) {
    SignIn("ann");
    // Each row gives a path, whether Ann may read it and whether she may write it. The row under
    // users/ANN/save/x is refused for writing although it lies within her own save: its collection
    // is named townScoreRank, and a group query gathers collections by name wherever they lie, so
    // an entry there would show up in the ranking.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"users/ANN/save/town", true, true},           {"users/ANN/save/town/tiles/0", true, true},
        {"users/ANN/meta/summary", true, true},        {"users/ANN/push/state", true, true},
        {"publicProfiles/ANN/visit/town", true, true}, {"users/ANN/save/x/townScoreRank/w", true, false},
        {"users/ANN/meta/ban", true, false},           {"users/ANN/mail/m", true, false},
        {"users/ANN/mailClaims/m", true, false},       {"users/ANN/invite/state", true, false},
        {"publicProfiles/BOB", true, false},           {"globalMail/m", true, false},
        {"appConfigs/bootGate", true, false},          {"users/BOB/save/town", false, false},
        {"friendEdges/ANN_BOB", false, false},         {"couponCodes/PURR", false, false}};
    for (const auto& [path, mayRead, mayWrite] : cases) {
        // The read comes before the write, as a permitted write would create the document.
        EXPECT_EQ(IsAllowed(Db().GetAsync(PathOf(path))), mayRead) << path;
        EXPECT_EQ(MayWrite(path), mayWrite) << path;
    }
    for (const char* path : {"users", "users/BOB/mail", "friendEdges", "couponCodes"}) {
        EXPECT_FALSE(IsAllowed(Db().ListAsync(PathOf(path)))) << path;
    }
    // A group query for mail would span the mail of all players, so it is refused even though Ann
    // may read her own.
    EXPECT_FALSE(IsAllowed(Db().QueryAsync(DocumentQuery::InGroup("mail"))));
    // A count is refused like a list, since the number alone would tell Ann how many friends Bob
    // has.
    EXPECT_FALSE(
        IsAllowed(Db().CountAsync(DocumentQuery::In(CloudPaths::FriendEdges()).WhereContains("users", UidOf("bob")))));
    // These ids fail while the path is being built, before any call is made; joined in unchecked,
    // the last could lead out of Ann's documents into Bob's.
    for (const char* id : {"", "..", "ANN/../BOB"}) EXPECT_THROW(CloudPaths::Save(id), FirestoreException);

    // The uid in the path is still Ann's, but with nobody signed in it matches no one.
    Auth().SignOut();
    EXPECT_FALSE(IsAllowed(Db().GetAsync(PathOf("users/ANN/save/town"))));
    EXPECT_FALSE(MayWrite("users/ANN/save/town"));
}

TEST_F(LocalCloudTest, APathOfNoNamesOrOfTheWrongKindIsAnErrorOfTheCall) {
    SignIn("ann");
    // Names alternate between collection and document, so a document's path has an even number of
    // them and a collection's an odd number. "users/ANN/save" has three and cannot be got;
    // "users/ANN" has two and cannot be listed. The others have an empty path, an empty name
    // between or before slashes, or no parent to go to.
    const std::function<void()> calls[] = {
        [&] { Await(Db().GetAsync(DocumentPath{})); },
        [&] { Await(Db().QueryAsync(DocumentQuery::In(DocumentPath{}))); },
        [&] { Await(Db().CountAsync(DocumentQuery::In({}))); },
        [&] { Await(Db().ListAsync(DocumentPath::Parse(""))); },
        [&] { Await(Db().GetAsync(DocumentPath::Parse("users//save"))); },
        [&] { Await(Db().GetAsync(DocumentPath::Parse("/users/x"))); },
        [&] { Await(Db().GetAsync(PathOf("users/ANN/save"))); },
        [&] { Await(Db().ListAsync(PathOf("users/ANN"))); },
        [] { DocumentPath{"users"}.Parent(); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " was answered";
        } catch (const FirestoreException& error) {
            // InvalidArgument tells a malformed call from one that the access rules refused.
            EXPECT_EQ(error.Status(), DocumentStatus::InvalidArgument) << "call " << i << ": " << error.what();
        }
    }
}

TEST_F(LocalCloudTest, NobodyCanSpoilOrFloodTheListsThatOthersRead) {
    SignIn("ann");
    const auto mayPublish = [&](const char* path, const char* fields) {
        return IsAllowed(Db().SetAsync(PathOf(path), Json::Parse(fields)));
    };
    const char* entry = "publicProfiles/ANN/townScoreRank/2026-W24";
    // This entry is the base for the refusals below: it shows that the path, the week and the
    // kinds of fields are fine in themselves.
    EXPECT_TRUE(mayPublish(entry, R"({"seasonId":"2026-W24","score":5,"nickname":"Ann","repCat":{"catId":1}})"));
    // In turn: a seasonId that differs from the week in the path, a score that is text, a score of
    // 2^32 + 1 that would become 1 if cut to 32 bits, a nickname that is a number, and a skin id
    // that is text. Readers of the ranking would meet each of these in someone else's entry.
    for (const char* fields :
         {R"({"seasonId":"w2","score":5})", R"({"seasonId":"2026-W24","score":"much"})",
          R"({"seasonId":"2026-W24","score":4294967297})", R"({"seasonId":"2026-W24","nickname":7})",
          R"({"seasonId":"2026-W24","repCat":{"equippedSkinIds":["x"]}})"}) {
        EXPECT_FALSE(mayPublish(entry, fields)) << fields;
    }
    EXPECT_FALSE(mayPublish("publicProfiles/ANN", R"({"level":[]})"));
    // A profile dated 999 days ahead would stay at the top of a list sorted by newest update until
    // that day came.
    const Json foreverNewest = Json::Object({{"updatedAt", Timestamp::Of(Clock::UtcNow().AddDays(999))}});
    EXPECT_FALSE(IsAllowed(Db().SetAsync(PathOf("publicProfiles/ANN"), foreverNewest)));
}

TEST_F(LocalCloudTest, NothingIsStoredThatCouldNotBeReadBackOrThatWouldFloodTheLists) {
    // Wraps the number 1 in one array per level: nested(2) is [[1]]. Put in a field of a document,
    // it gains one more level, so MaxDepth - 1 is the deepest that fits.
    const auto nested = [](int depth) {
        Json value = 1;
        for (int i = 0; i < depth; ++i) {
            JsonArray items;
            items.push_back(std::move(value));
            value = std::move(items);
        }
        return value;
    };
    // The week and score are valid, so a refusal in the ranking rows is due to the added field
    // alone.
    const auto entry = [](std::string_view field, Json value) {
        Json fields = Json::Object({{"seasonId", "2026-W24"}, {"score", 5}});
        fields.Set(field, std::move(value));
        return fields;
    };
    const auto tiles = [](int count) {
        Json tiles = Json::Array();
        for (int i = 0; i < count; ++i) tiles.Add(Json::Object({{"tileObjectId", 1001}, {"x", i}, {"y", -i}}));
        return tiles;
    };
    // Field sizes count the JSON text with its two quotes: MaxPublicFieldBytes - 2 letters come to
    // exactly the limit and are taken, while MaxPublicFieldBytes letters come to two more and are
    // not. Taking the limits from the rules keeps these rows on the edge if the numbers change.
    const AccessRules::WriteLimits limits;
    // Each field nests one deeper than it is written: the document itself is a map.
    const std::tuple<const char*, Json, bool> writes[] = {
        {"publicProfiles/ANN/townScoreRank/2026-W24", entry("nickname", "Ann"), true},
        {"publicProfiles/ANN/townScoreRank/2026-W24", entry("deep", nested(Json::MaxDepth - 1)), true},
        {"publicProfiles/ANN/townScoreRank/2026-W24", entry("deep", nested(Json::MaxDepth)), false},
        {"publicProfiles/ANN/townScoreRank/2026-W24", entry("deep", nested(5000)), false},
        {"publicProfiles/ANN/townScoreRank/2026-W24", entry("nickname", std::string(limits.MaxPublicFieldBytes, 'a')),
         false},
        {"publicProfiles/ANN", entry("nickname", std::string(limits.MaxPublicFieldBytes - 2, 'a')), true},
        {"publicProfiles/ANN/visit/town", Json::Object({{"tiles", tiles(TownBounds::MostPlacements())}}), true},
        {"publicProfiles/ANN/visit/town", Json::Object({{"nickname", std::string(5000, 'a')}}), false},
        {"users/ANN/save/town", entry("deep", nested(Json::MaxDepth)), false},
        {"users/ANN/save/cats", entry("name", std::string(limits.MaxDocumentBytes / 2, 'a')), true},
        {"users/ANN/save/cats", entry("name", std::string(limits.MaxDocumentBytes, 'a')), false},
    };
    SignIn("ann");
    for (const auto& [path, fields, isStored] : writes) {
        // On failure the size is printed instead of the fields, which can be very long.
        EXPECT_EQ(IsAllowed(Db().SetAsync(PathOf(path), fields)), isStored) << path << " " << fields.Dump().size();
    }

    // What was refused spoils nobody's read of the week, of Ann's town or of her own save.
    SignIn("bob");
    const auto week =
        Await(Db().QueryAsync(DocumentQuery::InGroup(CloudPaths::RankGroup).WhereEqual("seasonId", "2026-W24")));
    // The accepted writes went to one path, so there is one entry, and it holds the last that was
    // taken: the one nested to the limit, not the plain one before it.
    ASSERT_EQ(week.size(), 1);
    EXPECT_EQ(week[0].Fields["deep"], nested(Json::MaxDepth - 1));
    EXPECT_EQ(Await(Db().GetAsync(PathOf("publicProfiles/ANN/visit/town")))->Fields["tiles"].Items().size(),
              TownBounds::MostPlacements());
    SignIn("ann");
    // Only the save's cats document was ever accepted; the too deep save of the town must not have
    // created one.
    EXPECT_EQ(Await(Db().ListAsync(PathOf("users/ANN/save"))).size(), 1);
}

TEST_F(LocalCloudTest, AnEntryIsTakenOnlyWhileItsWeekTakesScoresAndUnderItsOwnNicknamesKey) {
    SignIn("ann");
    const auto mayPublish = [&](const std::string& path, Json fields) {
        return IsAllowed(Db().SetAsync(PathOf(path), std::move(fields)));
    };
    const auto entry = [](std::string_view week, Json score = 5) {
        return Json::Object({{"seasonId", week}, {"score", std::move(score)}});
    };
    // Nobody enters a week whose scores have closed, one that has not begun, or one that the ranking does not have.
    const std::tuple<std::string_view, bool> weeks[] = {
        {Week, true}, {"2026-W01", false}, {"2026-W25", false}, {"2020-W01", false}, {"9999-W99", false}};
    for (const auto& [week, isTaken] : weeks) {
        EXPECT_EQ(mayPublish(fmt::format("publicProfiles/ANN/townScoreRank/{}", week), entry(week)), isTaken) << week;
    }

    // Once they have closed, an entry that the server holds may be written again with a new nickname and level, but
    // not rise above the score that it holds: each write is judged by what the one before it left. An entry that has
    // left the week's list, having no score, cannot come back into it.
    const std::string closed = "publicProfiles/ANN/townScoreRank/2026-W23";
    // The server places the entry itself, since a player cannot create one in a closed week.
    Server().Set(PathOf(closed), Json::Object({{"seasonId", "2026-W23"}, {"score", 5}, {"nickname", "Ann"}}));
    const auto rewrite = [&](Json score) {
        Json fields = entry("2026-W23", std::move(score));
        fields.Set("nickname", "Nabi");
        fields.Set("level", 30);
        return fields;
    };
    // The rows follow on from one another. From a stored 5, both higher scores are refused; 5 is
    // taken again, then 4, and from then on 5 is a rise and is refused. The row without a score
    // takes the entry out of the list, after which even 0 is refused.
    const std::tuple<Json, bool> rewrites[] = {{rewrite(6), false}, {rewrite(2147483647), false},
                                               {rewrite(5), true},  {rewrite(4), true},
                                               {rewrite(5), false}, {Json::Object({{"seasonId", "2026-W23"}}), true},
                                               {rewrite(0), false}};
    for (const auto& [fields, isTaken] : rewrites) {
        EXPECT_EQ(mayPublish(closed, fields), isTaken) << fields.Dump();
    }
    // The rows above left the entry without a score, so it is seeded again before checking that a
    // new nickname is really stored.
    Server().Set(PathOf(closed), Json::Object({{"seasonId", "2026-W23"}, {"score", 5}, {"nickname", "Ann"}}));
    ASSERT_TRUE(mayPublish(closed, rewrite(5)));
    EXPECT_EQ(Server().Get(PathOf(closed))->Fields["nickname"], Json("Nabi"));

    // The search finds a player by the key: nobody can be found under another's nickname.
    const auto profile = [](std::string_view nickname, Json key) {
        return Json::Object({{"nickname", nickname}, {"_nicknameKey", std::move(key)}});
    };
    // The key must be the one derived from the nickname in the same write: "Mi Ra" gives "mira",
    // without the space and in lower case. A key of "mira" is refused under another nickname and
    // with no nickname at all, while a nickname may come without a key.
    const std::tuple<Json, bool> profiles[] = {{profile("Mi Ra", "mira"), true},
                                               {profile("Impostor", "mira"), false},
                                               {profile("Impostor", "impostor"), true},
                                               {profile("Impostor", 7), false},
                                               {Json::Object({{"_nicknameKey", "mira"}}), false},
                                               {Json::Object({{"_nicknameKey", ""}}), true},
                                               {Json::Object({{"nickname", "Mira"}}), true}};
    for (const auto& [fields, isTaken] : profiles) {
        EXPECT_EQ(mayPublish("publicProfiles/ANN", fields), isTaken) << fields.Dump();
    }
}

TEST_F(LocalCloudTest, NobodyPublishesUnderAnothersTag) {
    SignIn("bob");
    const Json bobs = AuthAccountLogic::BuildDisplayTag(UidOf("bob"));
    const Json anns = AuthAccountLogic::BuildDisplayTag(UidOf("ann"));
    // Were the two tags equal, the table below would expect the same write to be both taken and
    // refused.
    ASSERT_NE(bobs, anns);
    // The fields are taken by value, so each tag is set on a fresh copy and the table's documents
    // stay without one for the last check.
    const auto withTag = [](Json fields, Json tag) {
        fields.Set("nicknameTag", std::move(tag));
        return fields;
    };
    const std::tuple<const char*, Json> documents[] = {
        {"publicProfiles/BOB", Json::Object({{"nickname", "Ann"}, {"_nicknameKey", "ann"}})},
        {"publicProfiles/BOB/townScoreRank/2026-W24", Json::Object({{"seasonId", "2026-W24"}, {"score", 5}})},
        {"publicProfiles/BOB/visit/town", Json::Object({{"nickname", "Ann"}})}};
    const std::tuple<Json, bool> tags[] = {{bobs, true}, {"", true}, {anns, false}, {"A1B2", false}, {7, false}};
    // The tag is judged alike on the profile, the ranking entry and the visit, since other players
    // can read all three.
    for (const auto& [path, fields] : documents) {
        for (const auto& [tag, isTaken] : tags) {
            EXPECT_EQ(IsAllowed(Db().SetAsync(PathOf(path), withTag(fields, tag))), isTaken)
                << path << " " << tag.Dump();
        }
        EXPECT_TRUE(IsAllowed(Db().SetAsync(PathOf(path), fields))) << path << " with no tag";
    }
}

TEST_F(LocalCloudTest, AVisitHoldsNoMoreThanATownCan) {
    const auto list = [](int count, const Json& item) {
        Json items = Json::Array();
        for (int i = 0; i < count; ++i) items.Add(item);
        return items;
    };
    const Json cat = Json::Object({{"catId", 1000}});
    const Json tile = Json::Object({{"tileObjectId", 1001}});
    const auto visit = [](std::string_view field, Json value) { return Json::Object({{field, std::move(value)}}); };
    const auto mayPublish = [&](Json fields) {
        return IsAllowed(Db().SetAsync(PathOf("publicProfiles/ANN/visit/town"), std::move(fields)));
    };
    SignIn("ann");
    // The regions' 60 rooms, and the 20 cats lost on the bus that come home whatever the room.
    ASSERT_EQ(TownBounds::MostCats(), 80);
    // Each limit is tried at its last permitted value and one past it. Regions run from 0 to 9,
    // and a list that repeats one is refused, as is one that holds a region's number as text.
    const std::tuple<Json, bool> visits[] = {
        {visit("cats", list(80, cat)), true},
        {visit("cats", list(81, cat)), false},
        {visit("cats", list(10000, cat)), false},
        {visit("cats", "many"), false},
        {visit("tiles", list(TownBounds::MostPlacements(), tile)), true},
        {visit("tiles", list(TownBounds::MostPlacements() + 1, tile)), false},
        {visit("unlockedRegions", Json::Parse("[0,1,2,3,4,5,6,7,8,9]")), true},
        {visit("unlockedRegions", Json::Parse("[0,10]")), false},
        {visit("unlockedRegions", Json::Parse("[0,-1]")), false},
        {visit("unlockedRegions", Json::Parse("[0,1,1]")), false},
        {visit("unlockedRegions", Json::Parse("[0,\"1\"]")), false},
    };
    for (const auto& [fields, isTaken] : visits) {
        // A list of 10000 cats would swamp the log, so only the start is shown.
        EXPECT_EQ(mayPublish(fields), isTaken) << fields.Dump().substr(0, 80);
    }

    // A region that takes any number of cats makes no room that a visit could fill: nine rooms of 6 and the bus's 20.
    std::string regions = "Index,CatCapacity\n";
    for (int region = 0; region < 10; ++region) regions += fmt::format("{},{}\n", region, region == 9 ? -1 : 6);
    // The new table applies to the very next write. Nine regions of 6 make 54, and the bus's 20
    // bring that to 74. Adding the last region's -1 as if it were a capacity would give 73 and
    // refuse the first visit below.
    LoadTables({{"data_region", regions}});
    EXPECT_TRUE(mayPublish(visit("cats", list(74, cat))));
    EXPECT_FALSE(mayPublish(visit("cats", list(75, cat))));
}

TEST_F(LocalCloudTest, AVisitHoldsEachPieceAndCatInTheKindsThatItsVisitorsRead) {
    // The game's own town: a piece in a rolled colour, whose channels pass 32 bits, and a cat in a skin.
    const VisitDataDto town{
        .Tiles = {{.TileObjectId = 1005,
                   .CellX = -26,
                   .CellY = -8,
                   .IsFlipped = true,
                   .Level = 1,
                   .PaletteId = PaintPaletteIds::Random,
                   .ColorRandomSeed = 81234,
                   .ColorRandomChannels = PaintColorRef::PackChannels(std::vector(PaintColorRef::MaxGroupCount, 1))}},
        .UnlockedRegions = {0},
        .Cats = {{.CatId = 1000, .EquippedSkinIds = {12}, .BodyShape = CatBodyShape::Fat}}};
    // Makes sure that the town really has a value that an int cannot hold; otherwise a check that
    // took channels for 32 bits would pass unnoticed.
    ASSERT_FALSE(std::in_range<int>(town.Tiles[0].ColorRandomChannels));
    const Json written = PlayerDocuments::ToVisitMap(town);
    // Changes one field of the first item in a copy of the valid town, so that whatever is refused
    // is refused for that field.
    const auto with = [&](std::string_view list, std::string_view field, Json value) {
        Json fields = written;
        fields.Find(list)->AsArray()[0].Set(field, std::move(value));
        return fields;
    };
    // A number stands in front of the real piece: an item that is no map does not cause the whole
    // visit to be refused.
    Json amongOthers = written;
    amongOthers.Find("tiles")->AsArray().insert(amongOthers.Find("tiles")->AsArray().begin(), Json(7));

    // The plain town must stay the last row that is taken, because the end of the test compares
    // the stored visit with it. The refused numbers sit just outside their kinds: 4294967297 and
    // 2147483648 do not fit an int, and 5e12 is a real although it is whole. The channels may be
    // any 64-bit integer, down to the smallest.
    const std::tuple<Json, bool> visits[] = {
        {amongOthers, true},
        {with("tiles", "colorRandomChannels", std::numeric_limits<std::int64_t>::min()), true},
        {written, true},
        {with("tiles", "cellX", "x"), false},
        {with("tiles", "colorRandomSeed", 1.5), false},
        {with("tiles", "tileObjectId", 4294967297), false},
        {with("tiles", "level", nullptr), false},
        {with("tiles", "isFlipped", 1), false},
        {with("tiles", "colorRandomChannels", 5e12), false},
        {with("tiles", "colorRandomChannels", "5026338869833"), false},
        {with("cats", "catId", "a"), false},
        {with("cats", "bodyShape", 2147483648), false},
        {with("cats", "equippedSkinIds", Json::Parse("[12,\"x\"]")), false},
    };
    SignIn("ann");
    for (const auto& [fields, isTaken] : visits) {
        EXPECT_EQ(IsAllowed(Db().SetAsync(PathOf("publicProfiles/ANN/visit/town"), fields)), isTaken) << fields.Dump();
    }
    // What was refused leaves the town that a visitor reads as its owner's game wrote it.
    SignIn("bob");
    const auto stored = Await(Db().GetAsync(PathOf("publicProfiles/ANN/visit/town")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(PlayerDocuments::FromVisitMap(stored->Fields), town);
}

TEST_F(LocalCloudTest, ABannedPlayerBacksUpButPublishesNothing) {
    const std::string uid = SignIn("ann");
    Server().Set(CloudPaths::Ban(uid),
                 Json::Object({{"active", true}, {"expiresAt", Timestamp::Of(Clock::UtcNow().AddDays(1))}}));
    // The token at hand was issued before the ban and does not show it. Only a forced refresh
    // brings a token with the claim.
    EXPECT_FALSE(JwtPayloadReader::TryReadBoolClaim(Await(Auth().GetIdTokenAsync(false)), "banned"));
    EXPECT_EQ(JwtPayloadReader::TryReadBoolClaim(Await(Auth().GetIdTokenAsync(true)), "banned"), true);

    // Of the two writes a banned player may make only the first, the backup. The refused profile
    // must take the summary down with it; the summary on its own is then accepted, so it was not
    // the cause.
    WriteBatch batch;
    batch.Set(CloudPaths::SaveSummary(uid), Json::Object());
    batch.Set(CloudPaths::Profile(uid), Json::Object());
    EXPECT_FALSE(IsAllowed(Db().CommitAsync(batch)));
    EXPECT_FALSE(Server().Get(CloudPaths::SaveSummary(uid))) << "a batch is all or nothing";
    EXPECT_TRUE(MayWrite("users/ANN/meta/summary"));

    // The ban ends with its expiry time although its document still says active. The same batch,
    // unchanged, now goes through.
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_TRUE(IsAllowed(Db().CommitAsync(batch)));
}

TEST_F(LocalCloudTest, FunctionsTakeOnlyThisCloudsCurrentIdTokens) {
    SignIn("ann");
    // Calls the function with a header of the test's own making, past the client that would attach
    // the player's token, and returns only the HTTP status.
    const auto call = [&](const std::string& token) {
        return ServeFunction(Cloud(), "redeemCoupon",
                             {.Method = "POST",
                              .Headers = {{"Authorization", "Bearer " + token}},
                              .Body = R"({"data":{"code":"PURR"}})"})
            .Status;
    };
    const std::string token = Await(Auth().GetIdTokenAsync(false));
    EXPECT_EQ(call(token), 200);

    // A token is header, claims and signature joined by dots. Exchanging the uid in the claims
    // while keeping the old signature must fail, or anyone could act as Bob.
    auto parts = Split(token, '.');
    const Json claims = Json::Parse(FromBase64(parts[1]).value());
    parts[1] = ToBase64Url(ReplaceAll(claims.Dump(), UidOf("ann"), UidOf("bob")));
    EXPECT_EQ(call(Join(parts, ".")), 401);
    // The claims are genuine but signed by another cloud, with its own file and keys. The next
    // line tries a credential for signing in, which is not a token of a session.
    EXPECT_EQ(call(LocalCloud(TestFolder() / "other.db", Clock::UtcNow()).Tokens().Sign(TokenUse::Id, claims)), 401);
    EXPECT_EQ(call(CredentialOf(UidOf("ann")).IdToken), 401);

    // A token is refused from the very moment its life is over. Asking without forcing a refresh
    // then still yields a new one, since the old one has run out.
    Clock::Advance(AuthServer::IdTokenLife);
    EXPECT_EQ(call(token), 401);
    EXPECT_EQ(call(Await(Auth().GetIdTokenAsync(false))), 200);
}

TEST_F(LocalCloudTest, ASessionLastsUntilItsAccountEnds) {
    const std::string uid = SignIn("ann");
    RestartEngine();
    EXPECT_EQ(Auth().CurrentUser().value().Uid, uid);
    EXPECT_EQ(RefusalOf(Auth().ReloadAsync()), std::nullopt);

    // A disabled account loses its documents at once, even with its session still open on the
    // device. The second Update leaves IsDisabled at its default, which enables the account again.
    Cloud().Players().Update({.Uid = uid, .IsDisabled = true});
    EXPECT_EQ(RefusalOf(Auth().ReloadAsync()), AuthErrorCode::UserDisabled);
    EXPECT_FALSE(MayWrite("users/ANN/save/town"));
    Cloud().Players().Update({.Uid = uid});

    // An hour after signing in, deletion asks for a fresh login. Proving oneself with Bob's
    // credential does not count for Ann's session; only her own renews it.
    Clock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(RefusalOf(Auth().DeleteUserAsync()), AuthErrorCode::RequiresRecentLogin);
    EXPECT_EQ(RefusalOf(Auth().ReauthenticateAsync(CredentialOf("bob"))), AuthErrorCode::UserMismatch);
    Await(Auth().ReauthenticateAsync(CredentialOf("ann")));
    Await(Auth().DeleteUserAsync());
    EXPECT_FALSE(Auth().CurrentUser());
    // Signing in after the deletion makes a new account, so the old uid does not come back.
    EXPECT_NE(SignIn("ann"), uid);

    Cloud().Players().Delete(UidOf("ann"));
    EXPECT_EQ(RefusalOf(Auth().ReloadAsync()), AuthErrorCode::UserNotFound);
    // The account is still gone, but the call no longer reaches the server that could say so, and
    // the network error is reported instead.
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    EXPECT_EQ(RefusalOf(Auth().ReloadAsync()), AuthErrorCode::NetworkRequestFailed);
}

TEST_F(LocalCloudTest, ADeletedAccountLeavesNothingThatOthersCouldRead) {
    const std::string bob = UidOf("bob");
    const std::string ann = SignIn("ann");
    DocumentStore server = Server();
    // Ranking entries of two weeks are included, so clearing only the current week would not be
    // enough.
    const std::vector<DocumentPath> anns{CloudPaths::Profile(ann),
                                         CloudPaths::RankEntries(ann) / "2026-W24",
                                         CloudPaths::RankEntries(ann) / "2026-W25",
                                         CloudPaths::Visit(ann),
                                         CloudPaths::InviteState(ann),
                                         CloudPaths::PushState(ann)};
    for (const DocumentPath& path : anns) server.Set(path, Json::Object({{"score", 1}}));
    server.Set(CloudPaths::Profile(bob), Json::Object({{"score", 2}}));
    // The edge belongs to both players, so Bob's list of friends must lose it too, while his own
    // profile stays.
    ServerRecords::StoreEdge(server, {ann, bob, true, Clock::UtcNow()});

    Await(Auth().DeleteUserAsync());

    const DocumentStore after = Server();
    for (const DocumentPath& path : anns) EXPECT_FALSE(after.Get(path)) << path.Text();
    EXPECT_TRUE(ServerRecords::LoadEdges(after, bob).empty());
    EXPECT_TRUE(after.Get(CloudPaths::Profile(bob)));
}

TEST_F(LocalCloudTest, ThePickerOffersTheAccountsAndRemembersTheChoice) {
    const std::string bob = UidOf("bob");
    LocalSignIn& picker = LocalSignIn::Current();
    picker.Configuration.emplace();
    // Picks the first name offered, which the test expects to be Bob's; an empty list would make
    // at() throw.
    picker.Chooser = [](const auto& names) { return TaskFromResult(std::optional(names.at(0))); };
    Await(picker.SignInAsync());
    // The silent sign-in returns the account chosen before, and its token opens the session.
    // Signing out of the picker forgets the choice, so the next silent attempt has nothing to
    // return.
    Await(Auth().SignInAsync({std::string(AuthProviderIds::Google), Await(picker.SignInSilentlyAsync()).IdToken}));
    EXPECT_EQ(Auth().CurrentUser().value().Uid, bob);
    picker.SignOut();
    EXPECT_THROW(Await(picker.SignInSilentlyAsync()), SignInError);
}

TEST_F(LocalCloudTest, OneCallCanBeLostOnTheWayOutOrBackOrRefused) {
    const DocumentPath path = CloudPaths::SaveSummary(SignIn("ann"));
    for (const CloudFault fault : {CloudFault::Unreachable, CloudFault::LostReply, CloudFault::Refused}) {
        // One call is let through before the fault strikes: the read below succeeds and finds
        // nothing, and the write after it fails.
        CloudLink::Current().FailCall(1, fault);
        EXPECT_FALSE(Await(Db().GetAsync(path)));
        EXPECT_THROW(Await(Db().SetAsync(path, Json::Object())), FirestoreException);
        // A lost reply looks like a failure to the client although the server has stored the
        // write. With the other two faults nothing was stored.
        EXPECT_EQ(Await(Db().GetAsync(path)).has_value(), fault == CloudFault::LostReply);
        // The next round's first read expects no document, so the one that a lost reply left must
        // go.
        Server().Delete(path);
    }
}

TEST_F(LocalCloudTest, APlatformClientGivesUpOnACallLeftWaitingAndTheDatabaseDoesNot) {
    const DocumentPath path = CloudPaths::SaveSummary(SignIn("ann"));
    CloudLink::Current().Intercept = [](const CloudCall&) { return CloudFault::Stall; };
    // A refresh is forced so that a call is really made; a token still at hand could be returned
    // without one.
    const auto token = Auth().GetIdTokenAsync(true);
    const auto read = Db().GetAsync(path);
    const float limit = static_cast<float>(CloudLink::ClientTimeLimit.TotalSeconds());
    // Stops one second short of the limit, and the next run ends one second past it. By then the
    // token's call has failed on its own, while the read is still waiting.
    RunFor(limit - 1);
    EXPECT_FALSE(token.IsDone());
    RunFor(2);
    EXPECT_EQ(RefusalOf(token), AuthErrorCode::NetworkRequestFailed);
    EXPECT_FALSE(read.IsDone()) << "the game keeps its own limit on documents";
}

/// A file damaged, a pipe or a file locked by another process is a server that cannot be reached, and the log says
/// which.
TEST_F(LocalCloudTest, AFileThatCannotBeUsedIsAnUnreachableServerThatTheLogNames) {
    const std::filesystem::path& file = Environment::Current().CloudFile;
    // Declared outside the table so that the lock taken by the last case outlives its function and
    // holds while the write is tried.
    std::optional<Database> holder;
    const std::tuple<const char*, std::function<void()>> cases[] = {
        {"it is no database, or a damaged one", [&] { WriteFileAtomically(file, std::string(4096, 'x')); }},
        // Which would hold every call after it, were it read.
        {"it is a named pipe, not a file",
         [&] {
             std::filesystem::remove(file);
             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
         }},
        // Another game's write that never ends.
        {"another process keeps it locked",
         [&] {
             std::filesystem::remove(file);
             // A short-lived cloud first creates a sound file, so that the lock is the only thing
             // wrong with it. BEGIN IMMEDIATE then takes SQLite's write lock at once, without
             // anything being written.
             LocalCloud(file, Clock::UtcNow());
             holder.emplace(file);
             holder->Run("BEGIN IMMEDIATE");
         }},
    };
    for (const auto& [words, makeUnusable] : cases) {
        SCOPED_TRACE(words);
        makeUnusable();
        const auto write = Db().SetAsync(DocumentPath{"appConfigs", "bootGate"}, Json::Object());
        // A lock is waited for in real time, as long as a statement waits, before the call fails: within the game's
        // own limit on the call, as the frames here are far apart.
        for (int wait = 0; wait < 400 && TestLog::Count(LogLevel::Warning, words) == 0; ++wait) {
            // Sleeps in real time, for at most 400 times 50 ms or 20 seconds, and stops as soon as
            // the warning is logged.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Tick();
        }
        // Exactly one warning per case: the reason must be named, but not repeated for the same
        // failed call.
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, fmt::format("The cloud's file cannot be used: {}", words)), 1);
        EXPECT_THROW(Await(write), FirestoreException);
    }
}

TEST_F(LocalCloudTest, RemoteValuesAndPushTopicsLiveInTheCloud) {
    Server().SetField(LocalCloud::RemoteValuesPath(), "greeting", "hello");
    // Fetched values can be read only after they are activated, so both steps are awaited in this
    // order.
    Await(Ports::Get<IRemoteConfig>().FetchAsync({}));
    Await(Ports::Get<IRemoteConfig>().ActivateAsync());
    EXPECT_EQ(Ports::Get<IRemoteConfig>().GetString("greeting"), "hello");

    Await(Ports::Get<IPushMessaging>().SubscribeAsync("ko"));
    RestartEngine();
    // Taken after the restart, as the port from before it belongs to the engine that has ended.
    IPushMessaging& push = Ports::Get<IPushMessaging>();
    Await(push.SubscribeAsync("en"));
    const DocumentPath device = LocalPushMessaging::DevicePath(Await(push.GetTokenAsync()));
    // The topic subscribed before the restart is still there beside the new one, as both are
    // stored under the same device token. Unsubscribing removes the field rather than setting it
    // to false.
    EXPECT_EQ(Server().FieldsOf(device).Dump(), R"({"ko":true,"en":true})");
    Await(push.UnsubscribeAsync("ko"));
    EXPECT_EQ(Server().FieldsOf(device).Dump(), R"({"en":true})");
}

}  // namespace
}  // namespace qm
