// HostedAndroid.cpp — the modelled Java classes, the toast queue and the share chooser overlay.
#include "backends/standins/HostedAndroid.h"

#include "game/core/GameTime.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/OverlayNodes.h"
#include "game/core/Platform.h"

#include <map>
#include <utility>

namespace platform {

namespace {
    // Sums of frame times can land a hair short of the end time. With this slack a toast due at 2
    // s ends on the frame that reads 1.9999999999, not one frame later.
    constexpr double Epsilon = 1e-9;
    constexpr float ToastPadding = 24; // Between the toast's text and its sides.

    // These names serve both sides: they are the values of Intent's static fields and the keys
    // StartActivity looks for, so an extra stored under EXTRA_TEXT is found again there.
    constexpr const char* ActionSend = "android.intent.action.SEND";
    constexpr const char* ActionChooser = "android.intent.action.CHOOSER";
    constexpr const char* ExtraSubject = "android.intent.extra.SUBJECT";
    constexpr const char* ExtraText = "android.intent.extra.TEXT";
    constexpr const char* ExtraTitle = "android.intent.extra.TITLE";
    constexpr const char* ExtraIntent = "android.intent.extra.INTENT";
    // Flags, not durations: ToastObject turns them into ShortToastSeconds or LongToastSeconds when
    // the toast is shown.
    constexpr int LengthShort = 0;
    constexpr int LengthLong = 1;

    // The case numbers follow the order of the alternatives in JavaValue, so reordering that
    // variant would put wrong type names into the error messages. An object of any class is just
    // "Object".
    const char* TypeOf(const JavaValue& v)
    {
        switch (v.index()) {
        case 0:
            return "null";
        case 1:
            return "boolean";
        case 2:
            return "int";
        case 3:
            return "double";
        case 4:
            return "String";
        default:
            return "Object";
        }
    }

    // "Intent.putExtra(String, int)": how a device names a method it has no overload for.
    JavaException NoSuchMethod(std::string_view cls, std::string_view method, const JavaArgs& args)
    {
        std::string signature = std::string(cls) + "." + std::string(method) + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            signature += (i ? ", " : "") + std::string(TypeOf(args[i]));
        return { "java.lang.NoSuchMethodError", signature + ")" };
    }

    // Java exceptions are values here and are returned, not thrown: the caller's return statement
    // turns one into a failed JavaResult.
    JavaException NullPointer(std::string_view what)
    {
        return { "java.lang.NullPointerException", std::string(what) + " is null" };
    }

    // A success that carries the empty value. It stands for both a void return and a Java null,
    // and the caller cannot tell them apart.
    JavaResult<JavaValue> Nothing() { return JavaValue(); }
    JavaResult<JavaValue> Value(std::string text) { return JavaValue(std::move(text)); }
    JavaResult<JavaValue> Value(JavaObject object) { return JavaValue(std::move(object)); }

}

// Every modelled class and object. Objects that call back into the host hold a weak token, so one kept
// by the game after the host has gone raises an exception instead of touching freed memory.
struct HostedAndroid::Java {
    class StringObject final : public JavaInstance {
    public:
        explicit StringObject(std::string t)
            : text(std::move(t))
        {
        }
        std::string ClassName() const override { return "java.lang.String"; }
        JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
        {
            if (method == "toString" && args.empty())
                return Value(text);
            if (method == "length" && args.empty())
                return JavaValue(static_cast<int>(text.size()));
            return NoSuchMethod("String", method, args);
        }
        std::string text;
    };

    // A text argument: a string, or a java.lang.String object (CharSequence parameters take both).
    static std::optional<std::string> Text(const JavaValue& v)
    {
        if (auto* s = std::get_if<std::string>(&v))
            return *s;
        // An object of another class gives nullopt just as null does. Callers that accept null
        // therefore test for it separately before they report a wrong argument type.
        if (auto* o = std::get_if<JavaObject>(&v))
            if (auto* str = dynamic_cast<StringObject*>(o->Instance()))
                return str->text;
        return std::nullopt;
    }

    class RunnableObject final : public JavaInstance {
    public:
        explicit RunnableObject(std::function<void()> r)
            : run(std::move(r))
        {
        }
        std::string ClassName() const override { return "java.lang.Runnable"; }
        JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
        {
            if (method != "run" || !args.empty())
                return NoSuchMethod("Runnable", method, args);
            // Calling an empty std::function would throw a C++ exception; a runnable without a
            // function simply does nothing.
            if (run)
                run();
            return Nothing();
        }
        std::function<void()> run;
    };

    // The setters return the intent itself, so the game can chain calls such as setAction and
    // putExtra on one object. That uses shared_from_this, which throws unless a shared_ptr already
    // owns the object, so create intents with make_shared.
    class IntentObject final : public JavaInstance, public std::enable_shared_from_this<IntentObject> {
    public:
        std::string ClassName() const override { return "android.content.Intent"; }
        JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
        {
            if (method == "setAction" && args.size() == 1) {
                auto a = Text(args[0]);
                // Null is a legal argument and clears the action. Any other value that is not text
                // is reported as a missing overload; setType works the same way.
                if (!a && !std::holds_alternative<std::monostate>(args[0]))
                    return NoSuchMethod("Intent", method, args);
                action = a.value_or("");
                return Self();
            }
            if (method == "setType" && args.size() == 1) {
                auto t = Text(args[0]);
                if (!t && !std::holds_alternative<std::monostate>(args[0]))
                    return NoSuchMethod("Intent", method, args);
                type = t.value_or("");
                return Self();
            }
            if (method == "putExtra" && args.size() == 2) {
                auto name = Text(args[0]);
                if (!name)
                    return NoSuchMethod("Intent", method, args);
                // Text is stored as a plain string even when it came as a java.lang.String object,
                // because StringExtra recognises plain strings only. Numbers, booleans and objects
                // are kept as given, and a null value is refused.
                if (auto value = Text(args[1]))
                    extras[*name] = JavaValue(*value);
                else if (std::holds_alternative<JavaObject>(args[1]) || std::holds_alternative<int>(args[1])
                    || std::holds_alternative<bool>(args[1]) || std::holds_alternative<double>(args[1]))
                    extras[*name] = args[1];
                else
                    return NoSuchMethod("Intent", method, args);
                return Self();
            }
            // Empty stands for unset, so an intent that never had an action and one whose action
            // was cleared both answer null.
            if (method == "getAction" && args.empty())
                return action.empty() ? Nothing() : Value(action);
            if (method == "getType" && args.empty())
                return type.empty() ? Nothing() : Value(type);
            if (method == "getStringExtra" && args.size() == 1) {
                auto name = Text(args[0]);
                if (!name)
                    return NoSuchMethod("Intent", method, args);
                return Value(StringExtra(*name));
            }
            return NoSuchMethod("Intent", method, args);
        }
        // Gives empty text both for a missing key and for an extra of another type: after
        // putExtra("n", 5), StringExtra("n") is "".
        std::string StringExtra(const std::string& name) const
        {
            auto it = extras.find(name);
            if (it == extras.end())
                return {};
            auto* s = std::get_if<std::string>(&it->second);
            return s ? *s : std::string();
        }
        JavaResult<JavaValue> Self() { return Value(JavaObject(shared_from_this())); }

        std::string action;
        std::string type;
        std::map<std::string, JavaValue> extras;
    };

    // Holds no pointer to the host, so unlike the activity it needs no life check and goes on
    // answering after the host has gone.
    class ContextObject final : public JavaInstance {
    public:
        std::string ClassName() const override { return "android.app.Application"; }
        JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
        {
            if (method == "getPackageName" && args.empty())
                return Value(std::string(PackageName));
            return NoSuchMethod("Context", method, args);
        }
    };

    // The host owns this object through its activity member, and the way back is a plain pointer.
    // The life token is tested before any method is looked at, so after the host's end every call
    // fails the same way, even getPackageName.
    class ActivityObject final : public JavaInstance {
    public:
        ActivityObject(HostedAndroid& h)
            : host(&h)
            , life(h.lifeToken)
            , context(std::make_shared<ContextObject>())
        {
        }
        std::string ClassName() const override { return "com.letterloom.host.GameActivity"; }
        JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
        {
            if (life.expired())
                return JavaException { "java.lang.IllegalStateException", "the activity has been destroyed" };
            if (method == "getApplicationContext" && args.empty())
                return Value(JavaObject(context));
            if (method == "getPackageName" && args.empty())
                return Value(std::string(PackageName));
            if (method == "runOnUiThread" && args.size() == 1) {
                auto* runnable = std::get_if<JavaObject>(&args[0]);
                // Null comes in two forms, an empty value and an object reference that is null,
                // and both must raise the null pointer error. They are tested before the class
                // name is asked for, so that a null is not reported as a wrong type. startActivity
                // follows the same order.
                if (std::holds_alternative<std::monostate>(args[0]) || (runnable && runnable->IsNull()))
                    return NullPointer("the runnable");
                if (!runnable || runnable->ClassName() != "java.lang.Runnable")
                    return NoSuchMethod("Activity", method, args);
                host->RunOnUiThread(*runnable);
                return Nothing();
            }
            if (method == "startActivity" && args.size() == 1) {
                auto* intent = std::get_if<JavaObject>(&args[0]);
                if (std::holds_alternative<std::monostate>(args[0]) || (intent && intent->IsNull()))
                    return NullPointer("the intent");
                if (!intent || intent->ClassName() != "android.content.Intent")
                    return NoSuchMethod("Activity", method, args);
                // An empty optional is success here; a filled one is the Java exception to hand to
                // the game.
                if (auto error = host->StartActivity(*intent))
                    return *error;
                return Nothing();
            }
            return NoSuchMethod("Activity", method, args);
        }
        HostedAndroid* host;
        std::weak_ptr<char> life;
        std::shared_ptr<ContextObject> context;
    };

    // Nothing appears until show is called. Each show queues a copy of the text as it stands, so a
    // later setText changes the next show but not the toast already queued.
    class ToastObject final : public JavaInstance {
    public:
        ToastObject(HostedAndroid& h, std::string t, int d)
            : host(&h)
            , life(h.lifeToken)
            , text(std::move(t))
            , duration(d)
        {
        }
        std::string ClassName() const override { return "android.widget.Toast"; }
        JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
        {
            if (method == "show" && args.empty()) {
                if (life.expired())
                    return JavaException { "java.lang.IllegalStateException",
                        "no window to show the toast in" };
                // Any duration other than LengthLong counts as short: a toast made with 7 stays
                // for ShortToastSeconds. The final true has it written to the journal, as the game
                // itself asked for it.
                host->ShowToast(text, duration == LengthLong ? LongToastSeconds : ShortToastSeconds, true);
                return Nothing();
            }
            if (method == "getDuration" && args.empty())
                return JavaValue(duration);
            if (method == "setText" && args.size() == 1) {
                auto t = Text(args[0]);
                if (!t)
                    return NoSuchMethod("Toast", method, args);
                text = *t;
                return Nothing();
            }
            return NoSuchMethod("Toast", method, args);
        }
        HostedAndroid* host;
        std::weak_ptr<char> life;
        std::string text;
        int duration;
    };

    // A class: what `new` makes, its static fields and its static methods.
    class ModelClass final : public JavaClassInstance {
    public:
        using Constructor = std::function<JavaResult<JavaObject>(const JavaArgs&)>;
        using StaticMethod
            = std::function<std::optional<JavaResult<JavaValue>>(std::string_view, const JavaArgs&)>;

        std::string Name() const override { return name; }
        JavaResult<JavaObject> New(const JavaArgs& args) override
        {
            // An empty constructor marks a class that `new` cannot make. Runnable and Toast are
            // such classes: the first comes from MakeRunnable, the second from makeText.
            if (!construct)
                return JavaException { "java.lang.InstantiationException", name };
            return construct(args);
        }
        JavaResult<JavaValue> GetStatic(std::string_view field) override
        {
            for (auto& [key, value] : statics)
                if (key == field)
                    return value;
            return JavaException { "java.lang.NoSuchFieldError", name + "." + std::string(field) };
        }
        JavaResult<JavaValue> CallStatic(std::string_view method, const JavaArgs& args) override
        {
            // The handler's answer has two layers. nullopt means no method of that name takes
            // these arguments and becomes NoSuchMethodError below; a filled result is final, even
            // if it holds an exception such as a null pointer.
            if (staticMethods)
                if (auto result = staticMethods(method, args))
                    return std::move(*result);
            return NoSuchMethod(ShortName(), method, args);
        }
        // Used for error texts: "android.widget.Toast" becomes "Toast", and a name without a dot
        // stays whole.
        std::string ShortName() const
        {
            auto dot = name.rfind('.');
            return dot == std::string::npos ? name : name.substr(dot + 1);
        }

        std::string name;
        Constructor construct;
        std::vector<std::pair<std::string, JavaValue>> statics;
        StaticMethod staticMethods;
    };

    // Builds a new class object on every call and returns null for a name it does not model, which
    // FindClass reports as ClassNotFoundException. To model another class, add a branch here with
    // its constructor, static fields and static methods; whatever is left empty fails with the
    // matching Java error.
    static std::shared_ptr<ModelClass> Make(HostedAndroid& host, std::string_view name)
    {
        auto cls = std::make_shared<ModelClass>();
        cls->name = std::string(name);
        if (name == "java.lang.String") {
            cls->construct = [](const JavaArgs& args) -> JavaResult<JavaObject> {
                if (args.empty())
                    return JavaObject(std::make_shared<StringObject>(""));
                if (args.size() == 1)
                    if (auto text = Text(args[0]))
                        return JavaObject(std::make_shared<StringObject>(*text));
                return NoSuchMethod("String", "<init>", args);
            };
        } else if (name == "java.lang.Runnable") {
            // An interface: made only through MakeRunnable.
        } else if (name == "android.content.Intent") {
            cls->construct = [](const JavaArgs& args) -> JavaResult<JavaObject> {
                auto intent = std::make_shared<IntentObject>();
                // A single argument that is not text drops through to the next test, where the
                // non-empty argument list is refused. Only an empty list reaches the last line and
                // gives a blank intent.
                if (args.size() == 1)
                    if (auto action = Text(args[0])) {
                        intent->action = *action;
                        return JavaObject(intent);
                    }
                if (!args.empty())
                    return NoSuchMethod("Intent", "<init>", args);
                return JavaObject(intent);
            };
            cls->statics = {
                { "ACTION_SEND", JavaValue(std::string(ActionSend)) },
                { "ACTION_CHOOSER", JavaValue(std::string(ActionChooser)) },
                { "EXTRA_SUBJECT", JavaValue(std::string(ExtraSubject)) },
                { "EXTRA_TEXT", JavaValue(std::string(ExtraText)) },
                { "EXTRA_TITLE", JavaValue(std::string(ExtraTitle)) },
                { "EXTRA_INTENT", JavaValue(std::string(ExtraIntent)) },
            };
            cls->staticMethods
                = [](std::string_view method, const JavaArgs& args) -> std::optional<JavaResult<JavaValue>> {
                if (method != "createChooser" || args.size() != 2)
                    return std::nullopt;
                auto* target = std::get_if<JavaObject>(&args[0]);
                if (std::holds_alternative<std::monostate>(args[0]) || (target && target->IsNull()))
                    return JavaResult<JavaValue>(NullPointer("the target intent"));
                // Checked by the actual object type, since StartActivity later casts the wrapped
                // target to IntentObject as well.
                if (!target || !dynamic_cast<IntentObject*>(target->Instance()))
                    return std::nullopt;
                auto title = Text(args[1]);
                if (!title && !std::holds_alternative<std::monostate>(args[1]))
                    return std::nullopt;
                // The chooser is an ordinary intent with its own action that carries the real one
                // as an extra. A null title is left out, which later reads as an empty title.
                auto chooser = std::make_shared<IntentObject>();
                chooser->action = ActionChooser;
                chooser->extras[ExtraIntent] = JavaValue(*target);
                if (title)
                    chooser->extras[ExtraTitle] = JavaValue(*title);
                return Value(JavaObject(chooser));
            };
        } else if (name == "android.widget.Toast") {
            cls->statics
                = { { "LENGTH_SHORT", JavaValue(LengthShort) }, { "LENGTH_LONG", JavaValue(LengthLong) } };
            HostedAndroid* h = &host;
            cls->staticMethods
                = [h](std::string_view method, const JavaArgs& args) -> std::optional<JavaResult<JavaValue>> {
                if (method != "makeText" || args.size() != 3)
                    return std::nullopt;
                auto* context = std::get_if<JavaObject>(&args[0]);
                if (std::holds_alternative<std::monostate>(args[0]) || (context && context->IsNull()))
                    return JavaResult<JavaValue>(NullPointer("the context"));
                // An activity is also a context, so makeText takes either object.
                bool isContext = context
                    && (dynamic_cast<ContextObject*>(context->Instance())
                        || dynamic_cast<ActivityObject*>(context->Instance()));
                auto text = Text(args[1]);
                auto* duration = std::get_if<int>(&args[2]);
                // A mismatch ends as NoSuchMethodError. For example, makeText(activity, 5, 0) is
                // reported as "Toast.makeText(Object, int, int)".
                if (!isContext || !text || !duration)
                    return std::nullopt;
                return Value(JavaObject(std::make_shared<ToastObject>(*h, *text, *duration)));
            };
        } else if (name == HostPlayerClass) {
            cls->statics = { { "currentActivity", JavaValue(host.Activity()) } };
        } else if (name == "android.app.Activity" || name == "android.content.Context") {
            // Known classes the game only refers to.
        } else
            return nullptr;
        return cls;
    }
};

// Without Android the activity stays null, and FindClass and MakeRunnable answer with an
// exception; toasts and ShowMessage still work. The activity is made in the body because it copies
// lifeToken, which has to be initialised by then.
HostedAndroid::HostedAndroid(bool present)
    : androidPresent(present)
{
    if (androidPresent)
        activity = JavaObject(std::make_shared<Java::ActivityObject>(*this));
}

// Destroying lifeToken is what expires the weak tokens held by activities, toasts and posted
// runnables.
HostedAndroid::~HostedAndroid() = default;

JavaObject HostedAndroid::Activity() { return activity; }

JavaResult<JavaClass> HostedAndroid::FindClass(std::string_view name)
{
    if (!androidPresent)
        return JavaException { "java.lang.UnsupportedOperationException",
            "Java classes are only available when running on Android" };
    auto cls = Java::Make(*this, name);
    if (!cls)
        return JavaException { "java.lang.ClassNotFoundException", std::string(name) };
    return JavaClass(std::move(cls));
}

// The function is only stored here. It runs when something calls "run" on the object, usually
// through runOnUiThread.
JavaResult<JavaObject> HostedAndroid::MakeRunnable(std::function<void()> run)
{
    if (!androidPresent)
        return JavaException { "java.lang.UnsupportedOperationException",
            "Java runnables are only available when running on Android" };
    return JavaObject(std::make_shared<Java::RunnableObject>(std::move(run)));
}

// The UI thread of the device is the game's main thread here: the runnable runs at the next frame's
// delivery step, never inside the call that posted it.
void HostedAndroid::RunOnUiThread(JavaObject runnable)
{
    // The posted task can outlive the host, so it carries the weak token and not `this`. Once the
    // host has gone the runnable is dropped without being run.
    std::weak_ptr<char> life = lifeToken;
    PostToMainThread([life, runnable = std::move(runnable)] {
        if (life.expired())
            return;
        // The call that posted the runnable has long returned, so there is no one to give the
        // exception to; it is logged.
        if (auto result = runnable.Call("run"); !result)
            Log::Warn("Android: a runnable on the UI thread failed: " + result.Error().What());
    });
}

// Accepts a send intent, either bare or wrapped in a chooser. The title comes from the chooser
// alone, so a bare send is shared with an empty one. Just one layer is unwrapped: a chooser inside
// a chooser still has the chooser action and fails the send check below.
std::optional<JavaException> HostedAndroid::StartActivity(const JavaObject& intentRef)
{
    auto* intent = dynamic_cast<Java::IntentObject*>(intentRef.Instance());
    if (!intent)
        return JavaException { "java.lang.ClassCastException", "not an Intent" };
    std::string title;
    Java::IntentObject* send = intent;
    if (intent->action == ActionChooser) {
        title = intent->StringExtra(ExtraTitle);
        auto it = intent->extras.find(ExtraIntent);
        auto* target = it == intent->extras.end() ? nullptr : std::get_if<JavaObject>(&it->second);
        // A missing extra, one that is not an object and an object that is not an intent all end
        // as null here and give the same error.
        send = target ? dynamic_cast<Java::IntentObject*>(target->Instance()) : nullptr;
        if (!send)
            return JavaException { "android.content.ActivityNotFoundException",
                "No Activity found to handle Intent { act=" + std::string(ActionChooser) + " }" };
    }
    if (send->action != ActionSend)
        return JavaException { "android.content.ActivityNotFoundException",
            "No Activity found to handle Intent { act=" + send->action + " }" };
    StartShare(title, send->type, send->StringExtra(ExtraSubject), send->StringExtra(ExtraText));
    return std::nullopt;
}

void HostedAndroid::StartShare(std::string title, std::string type, std::string subject, std::string text)
{
    // Recorded before anything is shown, so the journal lists the share whichever way it is then
    // handled. The type and subject are kept here although the built-in chooser does not show
    // them.
    if (TheJournal().recording)
        TheJournal().shares.push_back({ type, subject, text, title });
    // True means the system's own share took over. With no such function, or when it returns
    // false, the built-in chooser opens instead.
    if (systemShare && systemShare(title, subject, text))
        return;
    OpenChooser(title, text);
}

// A second share while the sheet is open replaces its text and nodes but does not report the focus
// loss again. That keeps the calls to onFocusChange in pairs: false once on opening, true once on
// closing.
void HostedAndroid::OpenChooser(const std::string& title, const std::string& text)
{
    shareText = text;
    BuildChooser(title, text);
    if (!chooserOpen) {
        chooserOpen = true;
        if (onFocusChange)
            onFocusChange(false);
    }
}

void HostedAndroid::BuildChooser(const std::string& title, const std::string& text)
{
    ui::Node* root = overlay::Root();
    // The overlay owns the node and `chooser` is a plain pointer to it, so it is used only after
    // Attached confirms that it is still in the tree. The old sheet goes first, so two never lie
    // on top of each other.
    if (overlay::Attached(chooser))
        chooser->Destroy();
    chooser = nullptr;
    if (!root)
        return;
    // A phone's share sheet in the menus' palette: a dimmed screen, and a sheet rising from the bottom
    // edge with its handle, a left-aligned title, the text in a preview card and the targets in a row.
    const auto hex
        = [](int rgb) { return ui::Color::FromBytes((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
    const ui::Color ink = hex(0xFFFFFF);
    const ui::Color darkInk = hex(0x1E2340);
    // The true here, which the toast's panel sets to false, makes the backdrop take touches, so a
    // tap beside the sheet does not reach the game.
    auto backdrop = overlay::Panel("shareChooser", ui::Color::FromBytes(0x0B, 0x0F, 0x24, 0xCC), true);
    overlay::Stretch(*backdrop);

    // The sheet runs 40 px past the bottom edge, so that only its top corners are rounded.
    constexpr float overhang = 40;
    auto sheet = overlay::Panel("shareChooserSheet", hex(0x27325C), true, 40);
    sheet->rect.anchorMin = { 0, 1 };
    sheet->rect.anchorMax = { 1, 1 };
    // Both anchors sit on the bottom edge. From 580 above it to 40 below, the sheet is 620 high,
    // and on a screen 1280 high its top lies at y 700.
    sheet->rect.offsetMin = { 0, -580 };
    sheet->rect.offsetMax = { 0, overhang };

    auto handle = overlay::Panel("shareChooserHandle", hex(0x4A5075), false, 5);
    handle->rect.SetFixed({ 0.5f, 0 }, { 0, 26 }, { 96, 10 });
    sheet->AddChild(std::move(handle));

    auto heading = overlay::Text("shareChooserTitle", title.empty() ? "Share" : title, 40, ink);
    heading->rect.SetFixed({ 0, 0 }, { 360, 84 }, { 640, 60 });
    heading->label->style = ui::FontStyle::Bold;
    heading->label->align = ui::Align::Left;
    sheet->AddChild(std::move(heading));

    auto card = overlay::Panel("shareChooserCard", hex(0x1E2340), false, 24);
    card->rect.SetFixed({ 0, 0 }, { 360, 262 }, { 640, 248 });
    sheet->AddChild(std::move(card));

    auto preview = overlay::Text("shareChooserText", text, 28, hex(0xC9D1F2));
    // SetFixed takes the centre and the size. The card spans x 40 to 680 and y 138 to 386 of the
    // sheet; the text spans 64 to 656 and 154 to 370, which leaves 24 px at the sides and 16 px
    // above and below. Change the two together.
    preview->rect.SetFixed({ 0, 0 }, { 360, 262 }, { 592, 216 });
    preview->label->align = ui::Align::TopLeft;
    sheet->AddChild(std::move(preview));

    auto copy = overlay::CaptionButton("copyShareTextButton", "Copy text", { 300, 110 }, hex(0xFFB547));
    // Measured from the sheet's bottom, which is 40 px below the screen. The centre at -140 is
    // therefore 100 px above the visible edge. With centres at -160 and 160 and widths of 300, the
    // two buttons have 20 px between them.
    copy->rect.SetFixed({ 0.5f, 1 }, { -160, -overhang - 100 }, { 300, 110 });
    if (ui::Node* caption = copy->Find("copyShareTextButtonCaption"); caption && caption->label) {
        caption->label->color = darkInk;
        caption->label->style = ui::FontStyle::Bold;
    }
    copy->button->onClick.Subscribe([this](ui::Node*) { CopyShareText(); });
    sheet->AddChild(std::move(copy));

    auto close = overlay::CaptionButton("closeShareChooserButton", "Close", { 300, 110 }, hex(0x3D4A80));
    close->rect.SetFixed({ 0.5f, 1 }, { 160, -overhang - 100 }, { 300, 110 });
    close->button->onClick.Subscribe([this](ui::Node*) { CloseChooser(); });
    sheet->AddChild(std::move(close));

    backdrop->AddChild(std::move(sheet));
    // The sheet is complete before it joins the tree. The root takes ownership, and the returned
    // pointer is kept for CloseChooser and the next BuildChooser.
    chooser = root->AddChild(std::move(backdrop));
    if (overlay::Attached(toastNode))
        toastNode->SetAsLastSibling(); // Toasts stay above everything.
}

void HostedAndroid::CopyShareText()
{
    // A click that arrives after the sheet has closed must neither copy again nor show a second
    // toast.
    if (!chooserOpen)
        return;
    // Headless sets no clipboard; the log line and the toast still follow.
    if (clipboard)
        clipboard(shareText);
    Log::Info("Share: the text was copied to the clipboard");
    // Picking a target ends the share sheet, as on a phone, and the phone says that it copied.
    CloseChooser();
    ShowToast(std::string(CopiedToast), ShortToastSeconds, true);
}

void HostedAndroid::CloseChooser()
{
    // The node and the flag are handled apart, because the overlay may have dropped the node while
    // the share still counts as open. Focus must come back in that case too.
    if (overlay::Attached(chooser))
        chooser->Destroy();
    chooser = nullptr;
    if (!chooserOpen)
        return;
    // Cleared before the callback, so a callback that closes the chooser again returns early and
    // focus is reported once.
    chooserOpen = false;
    if (onFocusChange)
        onFocusChange(true);
}

// The journal gets the toast when it is queued, not when it appears, and before the text is moved
// away. The Tick at the end puts it up at once if none is showing; otherwise it waits its turn.
void HostedAndroid::ShowToast(std::string text, double seconds, bool journal)
{
    if (journal && TheJournal().recording)
        TheJournal().toasts.push_back(text);
    toastQueue.push_back({ std::move(text), seconds });
    Tick();
}

// For messages that do not come from the game's modelled Toast class: shown for the long time and
// kept out of the journal.
void HostedAndroid::ShowMessage(std::string text) { ShowToast(std::move(text), LongToastSeconds, false); }

std::optional<std::string> HostedAndroid::CurrentToast() const { return toastShowing; }

void HostedAndroid::Start() { Tick(); }
void HostedAndroid::Update() { Tick(); }

namespace {
    // Adds the shown controls of `node`'s subtree (not `skip`, a full-screen one or one of a hidden
    // branch) that reach into the columns from `left` to `right`.
    void ShownControls(ui::Node& node, float left, float right, std::vector<ui::Rect>& out)
    {
        // A hidden node hides everything below it, so its children are not visited either.
        if (!node.ActiveSelf())
            return;
        const ui::Rect& r = node.worldRect;
        // A control that covers the whole 720 by 1280 screen would leave the toast no free place,
        // so it is not counted. Its children still are.
        bool fullScreen = r.w >= 720 && r.h >= 1280;
        // The comparisons are strict: a control that merely touches the edge of the toast's
        // columns does not count.
        if ((node.button || node.toggle || node.slider) && !fullScreen && r.x < right && left < r.x + r.w)
            out.push_back(r);
        for (auto& child : node.Children())
            ShownControls(*child, left, right, out);
    }
}

// How far above the bottom edge the toast's lower edge goes: just above the banner's strip, in the
// band of y 1080 to 1170, unless a control of the open screen lies there (a page of the menus may
// put one low); the toast then rises above it, so it never hides a button while it shows.
float HostedAndroid::ToastBottom(const ui::Node& toast, float height) const
{
    // Call this only with an overlay root present, as its children are read without a check; Tick
    // returns earlier when there is none. The game's screens may be missing, and then only the
    // overlay's controls count.
    std::vector<ui::Rect> controls;
    ui::Node* root = Current().screens ? Current().screens->Root() : nullptr;
    if (root)
        ShownControls(*root, 360 - ToastWidth / 2, 360 + ToastWidth / 2, controls);
    for (auto& child : overlay::Root()->Children())
        if (child.get() != &toast)
            ShownControls(*child, 360 - ToastWidth / 2, 360 + ToastWidth / 2, controls);
    float bottom = 1280 - ToastBandBottom; // The toast's lower edge, in screen y.
    // Moving up can bring the toast onto a control that was already passed, so the list is gone
    // through again until a full pass changes nothing. Every move makes bottom smaller, so the
    // loop ends, at the latest when the toast would leave the top of the screen.
    for (bool moved = true; moved && bottom - height > 0;) {
        moved = false;
        for (const ui::Rect& r : controls)
            if (r.y < bottom && bottom - height < r.y + r.h) {
                // Leaves a gap of 12 px. For a toast 90 high in the band from 1080 to 1170, the
                // chooser's buttons at y 1125 to 1235 overlap it, so its lower edge goes to 1113
                // and its top to 1023.
                bottom = r.y - 12;
                moved = true;
            }
    }
    // Turns screen y into a distance from the bottom edge: 1113 gives 167. If no free place was
    // found, the toast goes back to its usual band and may cover a control.
    return bottom - height > 0 ? 1280 - bottom : ToastBandBottom;
}

// Ends the toast that is due, then starts the next one, so a waiting toast follows in the same
// tick without a gap. While one is showing the queue stays untouched, which makes extra calls
// within a frame harmless.
void HostedAndroid::Tick()
{
    double now = GameTime::UnscaledTime();
    if (toastShowing && now + Epsilon >= toastEnds) {
        toastShowing.reset();
        // The node is hidden, not destroyed, and serves again for the next toast.
        if (overlay::Attached(toastNode))
            toastNode->SetActive(false);
    }
    if (toastShowing || toastQueue.empty())
        return;
    Toast next = std::move(toastQueue.front());
    toastQueue.pop_front();
    // Set before the overlay is looked up. Without an overlay the toast still leaves the queue, is
    // reported by CurrentToast and takes its full time.
    toastShowing = next.text;
    toastEnds = now + next.seconds;
    ui::Node* root = overlay::Root();
    if (!root)
        return;
    // Built for the first toast, and again if the overlay has since dropped the node.
    if (!overlay::Attached(toastNode)) {
        // Toasts never take touches: the game goes on under them.
        auto node = overlay::Panel("toastMessage", ui::Color::FromBytes(0x3D, 0x4A, 0x80), false, 45);
        auto label = overlay::Text("toastText", "", 30, ui::Color { 1, 1, 1, 1 });
        label->rect.anchorMin = { 0, 0 };
        label->rect.anchorMax = { 1, 1 };
        label->rect.offsetMin = { ToastPadding, 0 };
        label->rect.offsetMax = { -ToastPadding, 0 };
        node->AddChild(std::move(label));
        toastNode = root->AddChild(std::move(node));
    }
    toastNode->SetAsLastSibling();
    ui::Node* label = toastNode->Find("toastText");
    // The text wraps in the width the label really has, the toast's width less 24 px on both
    // sides. If the label's offsets change, this width must change with them, or long texts get
    // the wrong height.
    float height = label && label->label
        ? overlay::PillHeight(next.text, label->label->size, ToastWidth - 2 * ToastPadding, ToastHeight)
        : ToastHeight;
    // The anchor is the middle of the bottom edge and the position is the toast's centre, hence
    // the extra half height. With 167 from ToastBottom and a height of 90 the centre is 212 above
    // the edge, at y 1068.
    toastNode->rect.SetFixed(
        { 0.5f, 1 }, { 0, -ToastBottom(*toastNode, height) - height / 2 }, { ToastWidth, height });
    toastNode->SetActive(true);
    if (label && label->label)
        label->label->text = next.text;
}

// The time of the next change, on the clock Tick reads, or -1 when there is nothing to wait for. A
// showing toast comes first, because queued ones cannot start before it ends.
double HostedAndroid::NextWake() const
{
    if (toastShowing)
        return toastEnds;
    return toastQueue.empty() ? -1 : GameTime::UnscaledTime(); // The next toast goes up at once.
}

} // namespace platform
