/*
 * Checks ParseMultistatus in both directions. One table holds bodies it must refuse, each with a
 * non-empty reason. One CardDAV sync answer must yield the expected items, property texts, child
 * elements, hrefs, removed member and sync token.
 */
#include "sync/multistatus.h"

#include <gtest/gtest.h>

#include <string>

namespace fen::sync {
namespace {

TEST(Multistatus, RefusesWhatIsNotMultistatus) {
    struct Case {
        const char* Name;
        std::string Body;
    };
    // Zero bytes are not allowed as XML characters, so the reader fails inside the prop.
    const std::string deep = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:propstat><d:prop>" +
                             std::string(200, '\0') +
                             "</d:prop></d:propstat></d:response>"
                             "</d:multistatus>";
    std::string nested = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:propstat><d:prop><x>";
    // The property x holds 100 more nested x elements. At depth 5, ReadProperty's limit is passed
    // at the 60th of them.
    for (int i = 0; i < 100; ++i)
        nested += "<x>";
    for (int i = 0; i < 100; ++i)
        nested += "</x>";
    nested += "</x></d:prop></d:propstat></d:response></d:multistatus>";
    // Each case fails on its own path. The HTML page fails at the root check, and the garbage
    // fails only in the final well-formedness loop, because the self-closed root ends the item
    // loop first. Fully expanded, the entity bomb's href would be 6 × 8 × 10 × 9 × 10 × 10 × 10 =
    // 4,320,000 characters.
    const Case cases[] = {
        {"empty", ""},
        {"html error page", "<html><body>Bad gateway</body></html>"},
        {"cut off", "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a</d:href>"},
        {"not xml", "{\"json\": true}"},
        {"zero bytes in text", deep},
        {"nested beyond the limit", nested},
        {"entity bomb",
         "<!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
         "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&f;&f;&f;&f;&f;&f;</d:href>"
         "</d:response></d:multistatus>"},
        {"garbage after the root", "<d:multistatus xmlns:d=\"DAV:\"/><oops"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(ParseMultistatus(c.Body, problem)) << c.Name;
        // Every refusal must give a reason, whichever branch of ParseMultistatus set it.
        EXPECT_FALSE(problem.empty()) << c.Name;
    }
}

TEST(Multistatus, ReadsCardsPropertiesAndRemovedMembers) {
    // Unprefixed elements are in DAV: through the default namespace, so they match DavNamespace.
    // The first response's second propstat carries a 404 status.
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
  <response>
    <href>/alice/book/a%20b.vcf</href>
    <propstat>
      <prop><getetag>"e1"</getetag><C:address-data>BEGIN:VCARD&#13;
FN:Ann &amp; Bo
END:VCARD</C:address-data></prop>
      <status>HTTP/1.1 200 OK</status>
    </propstat>
    <propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
  </response>
  <response>
    <href>/alice/</href>
    <propstat><prop>
      <resourcetype><collection/><C:addressbook/></resourcetype>
      <current-user-principal><href>/alice/</href></current-user-principal>
    </prop><status>HTTP/1.1 200 OK</status></propstat>
  </response>
  <response><href>/alice/book/gone.vcf</href><status>HTTP/1.1 404 Not Found</status></response>
  <sync-token>http://radicale.org/ns/sync/42</sync-token>
</multistatus>)";
    std::string problem;
    const std::optional<Multistatus> parsed = ParseMultistatus(body, problem);
    ASSERT_TRUE(parsed) << problem;
    // The sync-token sibling is not counted as an item.
    ASSERT_EQ(parsed->Items.size(), 3u);
    const DavItem& card = parsed->Items[0];
    EXPECT_EQ(card.Href, "/alice/book/a%20b.vcf");
    EXPECT_EQ(card.Text(DavNamespace, "getetag"), "\"e1\"");
    // &#13; becomes the \r, the literal newline after it stays, and &amp; becomes &.
    EXPECT_EQ(card.Text(CardDavNamespace, "address-data"), "BEGIN:VCARD\r\nFN:Ann & Bo\nEND:VCARD");
    EXPECT_EQ(card.Find(DavNamespace, "displayname"), nullptr) << "a 404 propstat is left out";
    const DavProperty* type = parsed->Items[1].Find(DavNamespace, "resourcetype");
    ASSERT_NE(type, nullptr);
    // resourcetype holds no text of its own, so its contents are checked only through HasChild.
    EXPECT_TRUE(type->HasChild(CardDavNamespace, "addressbook"));
    EXPECT_TRUE(type->HasChild(DavNamespace, "collection"));
    const DavProperty* principal = parsed->Items[1].Find(DavNamespace, "current-user-principal");
    ASSERT_NE(principal, nullptr);
    // The href nested in current-user-principal goes to Hrefs, not to Text.
    EXPECT_EQ(principal->Hrefs, std::vector<std::string>{"/alice/"});
    // A response with only a status and no propstat keeps that status and has no properties.
    EXPECT_EQ(parsed->Items[2].Status, 404);
    EXPECT_EQ(parsed->SyncToken, "http://radicale.org/ns/sync/42");
}

}  // namespace
}  // namespace fen::sync
