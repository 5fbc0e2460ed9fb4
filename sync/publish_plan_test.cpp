/*
 * Checks the publish planner, resource naming and both fingerprints through table-driven cases.
 * Each plan case feeds wanted events, the published record and the server listing to PlanPublish.
 * It then compares the rendered steps, the forgotten UIDs, the events changed elsewhere and the
 * unchanged count. Steps are turned into short strings by Describe so that a mismatch prints
 * readably. The fingerprint tests start from one sent text and build variants with Replace, each
 * expected either to keep or to change the fingerprint.
 */
#include "sync/publish_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fen::sync {
namespace {

// A step written as "create a a.ics", "update b b.ics \"2\"", "delete c c.ics \"3\"".
std::string Describe(const PublishStep& step) {
    // The array is indexed by the enum's integer value, so its order must follow Create, Update,
    // Delete as declared; a new action needs its word added here in the same position.
    const char* actions[] = {"create", "update", "delete"};
    std::string text =
        std::string(actions[static_cast<int>(step.Action)]) + ' ' + step.Uid + ' ' + step.Href;
    // A create carries no IfMatch, so its string ends at the href, e.g. "create a a.ics"; an
    // update or delete appends the ETag, e.g. "update a a.ics \"1\"".
    if (!step.IfMatch.empty()) text += ' ' + step.IfMatch;
    return text;
}

// Steps are compared as whole ordered vectors, so these cases also pin the order of creates, then
// updates, then deletes.
TEST(PublishPlanTest, SendsOnlyWhatChangedAndTouchesOnlyItsOwn) {
    struct Case {
        const char* name;
        std::vector<WantedEvent> wanted;
        PublishedEvents published;
        ServerListing listing;
        std::vector<std::string> steps;
        std::vector<std::string> forget;
        std::vector<std::string> changedThere;
        int32_t unchanged;
    };
    // The fingerprints here are arbitrary labels: "f1" against "f2" stands for a change made here,
    // and an ETag in the listing that differs from the recorded one stands for a change made on
    // the server.
    const Case cases[] = {
        {"nothing anywhere", {}, {}, {}, {}, {}, {}, 0},
        {"a new entry is created", {{"a", "f1"}}, {}, {}, {"create a a.ics"}, {}, {}, 0},
        {"published and unchanged: nothing is sent",
         {{"a", "f1"}},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {{"a.ics", "\"1\""}},
         {},
         {},
         {},
         1},
        {"changed here: updated with the ETag it was published with",
         {{"a", "f2"}},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {{"a.ics", "\"1\""}},
         {"update a a.ics \"1\""},
         {},
         {},
         0},
        // The server refuses the update (412): the other change is reported, not overwritten.
        {"changed here and there: still only the old ETag",
         {{"a", "f2"}},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {{"a.ics", "\"7\""}},
         {"update a a.ics \"1\""},
         {},
         {},
         0},
        {"changed there only: left as it is there",
         {{"a", "f1"}},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {{"a.ics", "\"7\""}},
         {},
         {},
         {"a"},
         1},
        {"deleted here: deleted there with its ETag",
         {},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {{"a.ics", "\"1\""}},
         {"delete a a.ics \"1\""},
         {},
         {},
         0},
        {"deleted here and gone there: forgotten without a request",
         {},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {},
         {},
         {"a"},
         {},
         0},
        {"gone from the server: published again",
         {{"a", "f1"}},
         {{"a", {"a.ics", "\"1\"", "f1", ""}}},
         {},
         {"create a a.ics"},
         {},
         {},
         0},
        {"someone else's events are never touched",
         {},
         {},
         {{"theirs.ics", "\"5\""}, {"b.ics", "\"6\""}},
         {},
         {},
         {},
         0},
        // A create finds b.ics there and is refused: the server decides, nothing is replaced.
        {"a name taken by someone else: still only a create",
         {{"b", "f1"}},
         {},
         {{"b.ics", "\"6\""}},
         {"create b b.ics"},
         {},
         {},
         0},
        {"the name it was published under is kept",
         {{"a", "f2"}},
         {{"a", {"old-name.ics", "\"1\"", "f1", ""}}},
         {{"old-name.ics", "\"1\""}},
         {"update a old-name.ics \"1\""},
         {},
         {},
         0},
        {"creates, then updates, then deletes",
         {{"u", "f2"}, {"n", "f1"}, {"k", "f1"}},
         {{"u", {"u.ics", "\"1\"", "f1", ""}},
          {"k", {"k.ics", "\"2\"", "f1", ""}},
          {"d", {"d.ics", "\"3\"", "f1", ""}}},
         {{"u.ics", "\"1\""}, {"k.ics", "\"2\""}, {"d.ics", "\"3\""}},
         {"create n n.ics", "update u u.ics \"1\"", "delete d d.ics \"3\""},
         {},
         {},
         1},
    };
    // These cases run without force, so an event changed only on the server lands in ChangedThere
    // rather than producing a step.
    for (const Case& c : cases) {
        const PublishPlan plan = PlanPublish(c.wanted, c.published, c.listing);
        std::vector<std::string> steps;
        for (const PublishStep& step : plan.Steps)
            steps.push_back(Describe(step));
        // All cases run in one test, so the streamed name is what identifies the failing case.
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(plan.Forget, c.forget) << c.name;
        EXPECT_EQ(plan.ChangedThere, c.changedThere) << c.name;
        EXPECT_EQ(plan.Unchanged, c.unchanged) << c.name;
    }
}

// Forced, an event unchanged here but changed there is sent again with the ETag the server
// lists; one changed on both sides keeps the old ETag, and the refusal decides (412, then the
// event is read back and replaced).
TEST(PublishPlanTest, ForceSendsAgainWhatWasChangedThere) {
    // One event per outcome: a is unchanged here (f1 = f1) but its server ETag moved from "1" to
    // "7"; b changed here (f2 against f1) and there ("2" to "8"); c is unchanged on both sides
    // (ETag "3").
    const std::vector<WantedEvent> wanted = {{"a", "f1"}, {"b", "f2"}, {"c", "f1"}};
    const PublishedEvents published = {{"a", {"a.ics", "\"1\"", "f1", "A"}},
                                       {"b", {"b.ics", "\"2\"", "f1", "B"}},
                                       {"c", {"c.ics", "\"3\"", "f1", "C"}}};
    const ServerListing listing = {{"a.ics", "\"7\""}, {"b.ics", "\"8\""}, {"c.ics", "\"3\""}};
    // With force set, a is updated with the listed "7", b keeps the recorded "2" so the server can
    // refuse it, and c only counts as unchanged, leaving ChangedThere empty.
    const PublishPlan plan = PlanPublish(wanted, published, listing, true);
    std::vector<std::string> steps;
    for (const PublishStep& step : plan.Steps)
        steps.push_back(Describe(step));
    EXPECT_EQ(steps, (std::vector<std::string>{"update a a.ics \"7\"", "update b b.ics \"2\""}));
    EXPECT_TRUE(plan.ChangedThere.empty());
    EXPECT_EQ(plan.Unchanged, 1);
}

TEST(PublishPlanTest, ResourceNamesStayInsideTheCalendar) {
    struct Case {
        const char* name;
        std::string uid;
        bool plain;  // the UID itself names the resource
    };
    // Every non-plain case must fall back to the hashed name: empty, a path, a slash, a leading
    // dot, a percent sign, a space, non-ASCII bytes and a 201-character UID.
    const Case cases[] = {
        {"the store's UUIDs", "8f0e2c1a-5b7d-4c3e-9a61-2f4b8d0c7e19", true},
        {"letters, digits, dot, underscore", "Event_1.2", true},
        {"empty", "", false},
        {"a path", "../../other/x", false},
        {"a slash", "a/b", false},
        {"hidden", ".hidden", false},
        {"a percent sign", "a%2Fb", false},
        {"a space", "a b", false},
        {"not ASCII", "Zo\xC3\xAB", false},
        {"too long", std::string(201, 'a'), false},
    };
    for (const Case& c : cases) {
        const std::string name = ResourceName(c.uid);
        // A plain UID is used verbatim with ".ics" appended.
        if (c.plain) {
            EXPECT_EQ(name, c.uid + ".ics") << c.name;
            continue;
        }
        // A hashed name is 64 lowercase hex digits plus ".ics", 68 characters in all;
        // find_first_not_of returning 64 proves every character before the suffix is a hex digit.
        ASSERT_EQ(name.size(), 64u + 4u) << c.name;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 64u) << c.name;
        EXPECT_TRUE(name.ends_with(".ics")) << c.name;
    }
    // Two UIDs that both fall back and differ in one character must not share a resource.
    EXPECT_NE(ResourceName("a/b"), ResourceName("a/c")) << "different UIDs, different names";
}

// What this program sends; the cases are the same event as a server may give it back.
const std::string CardAlarm =
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Card reminder\r\nTRIGGER:-P7D\r\n"
    "END:VALARM\r\n";
const std::string GiftAlarm =
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Gift reminder\r\nTRIGGER:-P10D\r\n"
    "END:VALARM\r\n";
// The base text uses CRLF endings, a summary with parameters and an escaped comma, a rule with two
// parts and two alarms; each case below edits one of these.
const std::string Sent =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fennimore//Reminders//EN\r\n"
    "BEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:20261217T094207Z\r\nDTSTART;VALUE=DATE:19800310\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n"
    "SUMMARY;LANGUAGE=en;X-SHORT=Ann:Ann Lee\\, the long name that goes on\r\n"
    "CATEGORIES:Birthday\r\n" +
    CardAlarm + GiftAlarm + "END:VEVENT\r\nEND:VCALENDAR\r\n";

// Only the first occurrence is replaced; a search text that is missing fails the test here, so a
// mistyped case cannot pass by leaving the text untouched.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(PublishPlanTest, FingerprintIgnoresOnlyWhatServersRewrite) {
    const std::string& sent = Sent;
    struct Case {
        const char* name;
        std::string text;
        bool same;
    };
    // The first group are rewrites a server may make and must keep the fingerprint; the second
    // group are real changes, including a value's letter case and a property moved into an alarm,
    // and must change it.
    const Case cases[] = {
        {"another DTSTAMP", Replace(sent, "20261217T094207Z", "20270101T000000Z"), true},
        {"properties in another order",
         Replace(Replace(sent, "UID:u1\r\n", ""), "CATEGORIES:Birthday\r\n",
                 "CATEGORIES:Birthday\r\nUID:u1\r\n"),
         true},
        {"folded elsewhere", Replace(sent, "the long name", "the lo\r\n ng name"), true},
        {"LF line ends",
         [&] {
             // Dropping every carriage return turns the CRLF endings into bare LF.
             std::string text;
             for (const char c : sent)
                 if (c != '\r') text += c;
             return text;
         }(),
         true},
        {"property names in lower case", Replace(sent, "SUMMARY;", "summary;"), true},
        {"alarms in another order", Replace(sent, CardAlarm + GiftAlarm, GiftAlarm + CardAlarm),
         true},
        {"rule parts in another order",
         Replace(sent, "BYMONTH=2;BYMONTHDAY=-1", "BYMONTHDAY=-1;BYMONTH=2"), true},
        {"parameters in another order",
         Replace(sent, "LANGUAGE=en;X-SHORT=Ann", "X-SHORT=Ann;LANGUAGE=en"), true},
        {"a date without VALUE=DATE", Replace(sent, "DTSTART;VALUE=DATE:", "DTSTART:"), true},
        {"another product and a LAST-MODIFIED",
         Replace(Replace(sent, "-//Fennimore//Reminders//EN", "-//Other//Server//EN"),
                 "UID:u1\r\n", "UID:u1\r\nLAST-MODIFIED:20270101T000000Z\r\n"),
         true},
        {"another summary", Replace(sent, "Ann Lee", "Ann Lea"), false},
        {"another rule", Replace(sent, "BYMONTHDAY=-1", "BYMONTHDAY=28"), false},
        {"another parameter value", Replace(sent, "LANGUAGE=en", "LANGUAGE=de"), false},
        {"a value in lower case", Replace(sent, "Birthday", "birthday"), false},
        {"another alarm time", Replace(sent, "-P10D", "-P11D"), false},
        {"an alarm less", Replace(sent, CardAlarm, ""), false},
        {"a property moved into an alarm",
         Replace(Replace(sent, "CATEGORIES:Birthday\r\n", ""), "TRIGGER:-P7D\r\n",
                 "TRIGGER:-P7D\r\nCATEGORIES:Birthday\r\n"),
         false},
        {"cut off", sent.substr(0, sent.find("END:VEVENT")), false},
    };
    // Each variant is compared against the fingerprint of the unedited text.
    const std::string fingerprint = EventFingerprint(sent);
    for (const Case& c : cases)
        EXPECT_EQ(EventFingerprint(c.text) == fingerprint, c.same) << c.name;
}

// A record may hold the fingerprint over the text's lines: it is still compared as such.
TEST(PublishPlanTest, RecordsOfEitherFingerprintAreRecognised) {
    // rewritten differs only in DTSTAMP, which both fingerprints ignore; changed alters the
    // summary, which both must notice.
    const std::string rewritten = Replace(Sent, "20261217T094207Z", "20270101T000000Z");
    const std::string changed = Replace(Sent, "Ann Lee", "Ann Lea");
    // The loop runs once with each kind of kept value, so SameAsFingerprint is shown to pick the
    // matching comparison for a prefixed and an unprefixed record.
    for (const std::string& kept : {EventFingerprint(Sent), TextFingerprint(Sent)}) {
        EXPECT_TRUE(SameAsFingerprint(kept, rewritten)) << kept;
        EXPECT_FALSE(SameAsFingerprint(kept, changed)) << kept;
    }
    // The prefix is what marks a kept value as the libical fingerprint rather than the line-based
    // one.
    EXPECT_TRUE(EventFingerprint(Sent).starts_with(FingerprintPrefix));
}

}  // namespace
}  // namespace fen::sync
