// SettingsReader.cpp — settings keys, their types and checks.
#include "app/SettingsReader.h"

#include "platform/Json.h"
#include "platform/Log.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace app {

namespace {

    using Apply = std::function<bool(json::Value)>;

    struct Key {
        const char* name;
        Apply apply;
        const char* expected;
    };

    Apply Text(std::string& field)
    {
        return [&field](json::Value v) {
            auto s = v.AsString();
            if (!s)
                return false;
            field = std::string(*s);
            return true;
        };
    }

    // A link must be an http(s) address without spaces or control characters.
    Apply Link(std::string& field)
    {
        return [&field](json::Value v) {
            auto s = v.AsString();
            if (!s)
                return false;
            std::string_view t = *s;
            if (!(t.starts_with("https://") || t.starts_with("http://")))
                return false;
            for (unsigned char c : t)
                if (c <= 0x20 || c == 0x7f)
                    return false;
            field = std::string(t);
            return true;
        };
    }

    Apply Number(double& field, double lo, double hi)
    {
        return [&field, lo, hi](json::Value v) {
            auto d = v.AsDouble();
            if (!d || *d < lo || *d > hi)
                return false;
            field = *d;
            return true;
        };
    }

    std::vector<Key> Keys(platform::Settings& s)
    {
        return {
            { "adUnits.banner.test", Text(s.banner.test), "a text" },
            { "adUnits.banner.production", Text(s.banner.production), "a text" },
            { "adUnits.interstitial.test", Text(s.interstitial.test), "a text" },
            { "adUnits.interstitial.production", Text(s.interstitial.production), "a text" },
            { "adUnits.rewarded.test", Text(s.rewarded.test), "a text" },
            { "adUnits.rewarded.production", Text(s.rewarded.production), "a text" },
            { "analyticsApiKey", Text(s.analyticsApiKey), "a text" },
            { "storePageLink", Link(s.storePageLink), "an http(s) link" },
            { "developerPageLink", Link(s.developerPageLink), "an http(s) link" },
            { "adSimulation.latencySeconds", Number(s.adSimulation.latencySeconds, 0, 3600),
                "a number of seconds from 0 to 3600" },
            { "adSimulation.fillRate", Number(s.adSimulation.fillRate, 0, 1), "a number from 0 to 1" },
            { "adSimulation.failShowRate", Number(s.adSimulation.failShowRate, 0, 1), "a number from 0 to 1" },
        };
    }

    void Walk(json::Value v, const std::string& prefix, std::vector<Key>& keys, std::string_view source)
    {
        for (std::size_t i = 0; i < v.Size(); ++i) {
            std::string name = prefix.empty() ? std::string(v.KeyAt(i)) : prefix + "." + std::string(v.KeyAt(i));
            json::Value m = v.ValueAt(i);
            Key* key = nullptr;
            bool isPrefix = false;
            for (auto& k : keys) {
                if (name == k.name)
                    key = &k;
                else if (std::string_view(k.name).starts_with(name + "."))
                    isPrefix = true;
            }
            if (key) {
                if (!key->apply(m))
                    platform::Log::Warn("Settings " + std::string(source) + ": '" + name + "' must be " + key->expected
                        + "; keeping the value it had");
            } else if (isPrefix && m.IsObject())
                Walk(m, name, keys, source);
            else // The key is the file's own text: escaped, so a control character cannot break the line.
                platform::Log::Warn("Settings " + std::string(source) + ": unknown key '"
                    + platform::EscapeControl(name) + "' ignored");
        }
    }
}

bool ApplySettings(platform::Settings& settings, std::string_view text, std::string_view source)
{
    json::Document doc = json::Document::Parse(text);
    if (!doc.Ok() || !doc.Root().IsObject()) {
        platform::Log::Warn("Settings " + std::string(source) + ": not a settings document ("
            + (doc.Ok() ? std::string("the top level must be an object") : doc.Error()) + "); none of it is used");
        return false;
    }
    auto keys = Keys(settings);
    Walk(doc.Root(), "", keys, source);
    return true;
}

bool ApplySettingsFile(platform::Settings& settings, const std::string& path, bool optional)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (!optional)
            platform::Log::Warn("Settings " + path + ": cannot be read; none of it is used");
        return optional;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ApplySettings(settings, text.str(), path);
}

} // namespace app
