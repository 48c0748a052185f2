// AndroidBridge.h — calls into the Android Java runtime: classes, objects, fields, methods, runnables.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A Java exception raised by a call, as the game sees it. Nothing throws: every call returns a result
// that holds either its value or the exception.
struct JavaException {
    std::string className; // "java.lang.NoSuchMethodError"
    std::string message;
    std::string What() const { return message.empty() ? className : className + ": " + message; }
};

template <class T> class [[nodiscard]] JavaResult {
public:
    JavaResult(T v)
        : value(std::move(v))
    {
    }
    JavaResult(JavaException e)
        : error(std::move(e))
    {
    }
    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
    // Only meaningful when !Ok().
    const JavaException& Error() const { return error; }

private:
    std::optional<T> value;
    JavaException error;
};

class JavaObject;
// A Java value: null, a primitive, a text (passed as a java.lang.String) or an object reference.
using JavaValue = std::variant<std::monostate, bool, int, double, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;

// Runtime side: one object living in the Java runtime. The game never sees this type directly.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    virtual std::string ClassName() const = 0;
    virtual JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) = 0;
};

// A reference to a Java object; copies refer to the same object. A default-made reference is Java's
// null: every call on it fails with a NullPointerException.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaInstance> instance)
        : instance(std::move(instance))
    {
    }
    bool IsNull() const { return !instance; }
    std::string ClassName() const { return instance ? instance->ClassName() : std::string(); }
    bool SameObject(const JavaObject& other) const { return instance == other.instance; }
    JavaInstance* Instance() const { return instance.get(); }

    // An instance method; a method without a result gives null.
    JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args = {}) const;
    // An instance method whose result is an object (null stays a null reference).
    JavaResult<JavaObject> CallObject(std::string_view method, const JavaArgs& args = {}) const;

private:
    std::shared_ptr<JavaInstance> instance;
};

// Runtime side: one loaded class.
class JavaClassInstance {
public:
    virtual ~JavaClassInstance() = default;
    virtual std::string Name() const = 0;
    virtual JavaResult<JavaObject> New(const JavaArgs& args) = 0;
    virtual JavaResult<JavaValue> GetStatic(std::string_view field) = 0;
    virtual JavaResult<JavaValue> CallStatic(std::string_view method, const JavaArgs& args) = 0;
};

// A loaded Java class: constructors, static fields and static methods.
class JavaClass {
public:
    explicit JavaClass(std::shared_ptr<JavaClassInstance> instance)
        : instance(std::move(instance))
    {
    }
    std::string Name() const { return instance->Name(); }
    JavaResult<JavaObject> New(const JavaArgs& args = {}) const { return instance->New(args); }
    JavaResult<JavaValue> GetStatic(std::string_view field) const { return instance->GetStatic(field); }
    JavaResult<std::string> GetStaticString(std::string_view field) const;
    JavaResult<int> GetStaticInt(std::string_view field) const;
    JavaResult<JavaObject> GetStaticObject(std::string_view field) const;
    JavaResult<JavaValue> CallStatic(std::string_view method, const JavaArgs& args = {}) const
    {
        return instance->CallStatic(method, args);
    }
    JavaResult<JavaObject> CallStaticObject(std::string_view method, const JavaArgs& args = {}) const;

private:
    std::shared_ptr<JavaClassInstance> instance;
};

// The host's player class: its static field "currentActivity" is the activity the game runs in.
inline constexpr std::string_view HostPlayerClass = "com.letterloom.host.GamePlayer";

// The Java runtime of the device. Off Android every lookup fails, as it does on such a platform.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // Whether the game runs on Android (callers test this before any Java call).
    virtual bool IsAndroid() const = 0;
    // A class by its full name ("android.content.Intent"); ClassNotFoundException when unknown.
    virtual JavaResult<JavaClass> FindClass(std::string_view name) = 0;
    // Wraps a game-side callback as a java.lang.Runnable; its run() calls `run` on whichever thread runs
    // it. Whatever the callback needs must travel inside it (captured by value).
    virtual JavaResult<JavaObject> MakeRunnable(std::function<void()> run) = 0;

    // Constructs an object of a class by name with arguments ("java.lang.String" from a text).
    JavaResult<JavaObject> NewObject(std::string_view className, const JavaArgs& args = {})
    {
        auto cls = FindClass(className);
        if (!cls)
            return cls.Error();
        return cls->New(args);
    }
};

// Converts a call's result to the type the caller expects: its exception stays as it is, a value of
// another type becomes a ClassCastException. A null result converts to a null object reference.
template <class T> JavaResult<T> JavaResultAs(JavaResult<JavaValue> result, std::string_view what)
{
    if (!result)
        return result.Error();
    if (auto* v = std::get_if<T>(&*result))
        return std::move(*v);
    if constexpr (std::is_same_v<T, JavaObject>)
        if (std::holds_alternative<std::monostate>(*result))
            return JavaObject();
    return JavaException { "java.lang.ClassCastException",
        std::string(what) + " is not of the expected type" };
}

inline JavaResult<JavaValue> JavaObject::Call(std::string_view method, const JavaArgs& args) const
{
    if (!instance)
        return JavaException { "java.lang.NullPointerException",
            "calling " + std::string(method) + " on a null object reference" };
    return instance->Call(method, args);
}

inline JavaResult<JavaObject> JavaObject::CallObject(std::string_view method, const JavaArgs& args) const
{
    return JavaResultAs<JavaObject>(Call(method, args), method);
}

inline JavaResult<std::string> JavaClass::GetStaticString(std::string_view field) const
{
    return JavaResultAs<std::string>(GetStatic(field), field);
}

inline JavaResult<int> JavaClass::GetStaticInt(std::string_view field) const
{
    return JavaResultAs<int>(GetStatic(field), field);
}

inline JavaResult<JavaObject> JavaClass::GetStaticObject(std::string_view field) const
{
    return JavaResultAs<JavaObject>(GetStatic(field), field);
}

inline JavaResult<JavaObject> JavaClass::CallStaticObject(std::string_view method, const JavaArgs& args) const
{
    return JavaResultAs<JavaObject>(CallStatic(method, args), method);
}

} // namespace platform
