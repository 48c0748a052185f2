// WebLinkTest.cpp — the one link check, and that the settings, the games list and the opener all use it.
#include "game/core/WebLink.h"

#include "../CaseNames.h"
#include "app/SettingsReader.h"
#include "backends/standins/LinkOpener.h"
#include "game/core/Settings.h"
#include "game/menus/GamesJson.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char* url;
    bool web;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << testsupport::Quoted(c.url); }

class WebLinkCheck : public ::testing::TestWithParam<LinkCase> { };

TEST_P(WebLinkCheck, IsOneRuleForTheSettingsTheGamesListAndTheOpener)
{
    const LinkCase& c = GetParam();
    EXPECT_EQ(platform::IsWebLink(c.url), c.web);
    EXPECT_EQ(platform::LinkOpener::IsOpenable(c.url), c.web);
    EXPECT_EQ(GamesJson::IsPlainWebLink(c.url), c.web);

    // The settings take the link only when the opener would open it; otherwise the default stays.
    platform::Settings settings;
    const std::string fallback = "https://store.example/default";
    settings.storePageLink = fallback;
    std::string text = "{\"storePageLink\": \"";
    for (char ch : std::string(c.url)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(ch));
        text += static_cast<unsigned char>(ch) < 0x20 ? std::string(escaped) : std::string(1, ch);
    }
    text += "\"}";
    ASSERT_TRUE(app::ApplySettings(settings, text, "links.json")) << text;
    EXPECT_EQ(settings.storePageLink, c.web ? std::string(c.url) : fallback);
}

INSTANTIATE_TEST_SUITE_P(Table, WebLinkCheck,
    ::testing::Values(
        //        url                                                web
        LinkCase { "https://store.example/details?id=com.letterloom", true },
        LinkCase { "http://store.example", true },
        LinkCase { "HTTPS://Store.Example/", true }, // Schemes are case-blind.
        LinkCase { "https://user@store.example:8443/x", true }, LinkCase { "http://[::1]:8080/", true },
        LinkCase { "https://store.example/a;b$(c)'d'", true }, // Harmless without a shell.
        LinkCase { "https://", false }, // No host at all.
        LinkCase { "https:///a/b", false }, LinkCase { "http://?x", false },
        LinkCase { "https://#frag", false }, LinkCase { "https://:8080/", false },
        LinkCase { "https://user@/x", false }, LinkCase { "https://[::1/", false },
        LinkCase { "https://\\\\evil", false }, LinkCase { "https://store.example/a b", false }, // A blank.
        LinkCase { "https://store.example/\n--help", false }, // A control character.
        LinkCase { "https://store.example/\x7f", false }, LinkCase { " https://store.example/", false },
        LinkCase { "javascript:alert(1)", false }, LinkCase { "file:///etc/passwd", false },
        LinkCase { "market://details?id=x", false }, LinkCase { "ftp://store.example/", false },
        LinkCase { "", false }),
    testsupport::PrintedName {});

} // namespace
