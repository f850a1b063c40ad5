#include "uianotification.h"

#include <QString>
#include <QWidget>

#include <windows.h>
#include <ole2.h>
// Not <uiautomation.h>: MinGW-w64's uiautomationcoreapi.h, which it brings
// in, is not valid C++. The interfaces and the ids alone are, and every
// function is looked up by name: MinGW-w64 has no import library for it.
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <string>

namespace {

// What MinGW-w64's headers lack of UI Automation's, by other names than the
// Windows SDK's, which has them.
constexpr LONG uiaRootObjectId = -25;
constexpr long textControlTypeId = 50020;
constexpr int actionCompleted = 2; // NotificationKind_ActionCompleted
// NotificationProcessing_CurrentThenMostRecent: a new route supersedes one
// not yet spoken, so that holding an arrow key does not queue every route on
// the way; what the screen reader is saying of the newly focused button
// ("radio button, checked, 4 of 9") is let finish, as it tells a pupil
// where in the group the focus is.
constexpr int currentThenMostRecent = 4;
constexpr wchar_t activityId[] = L"Tralmira.ChosenRoute";

// The functions of UIAutomationCore.dll, from the system folder only (never
// a copy beside the program), looked up once; any of them may be missing.
struct UiaFunctions
{
    using ClientsAreListening = BOOL(WINAPI *)();
    using RaiseNotificationEvent = HRESULT(WINAPI *)(IRawElementProviderSimple *, int kind,
                                                     int processing, BSTR, BSTR);
    using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);
    using ReturnRawElementProvider = LRESULT(WINAPI *)(HWND, WPARAM, LPARAM,
                                                       IRawElementProviderSimple *);
    using DisconnectProvider = HRESULT(WINAPI *)(IRawElementProviderSimple *);

    ClientsAreListening clientsAreListening = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr; // Windows 10 1709 and later
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    ReturnRawElementProvider returnRawElementProvider = nullptr;
    DisconnectProvider disconnectProvider = nullptr; // Windows 8 and later

    bool canNotify() const
    {
        return clientsAreListening && raiseNotificationEvent && hostProviderFromHwnd
               && returnRawElementProvider;
    }
};

template<typename Function>
void lookUp(HMODULE library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

const UiaFunctions &uia()
{
    static const UiaFunctions functions = [] {
        UiaFunctions found;
        const HMODULE library =
            LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library)
            return found;
        lookUp(library, "UiaClientsAreListening", found.clientsAreListening);
        lookUp(library, "UiaRaiseNotificationEvent", found.raiseNotificationEvent);
        lookUp(library, "UiaHostProviderFromHwnd", found.hostProviderFromHwnd);
        lookUp(library, "UiaReturnRawElementProvider", found.returnRawElementProvider);
        lookUp(library, "UiaDisconnectProvider", found.disconnectProvider);
        return found;
    }();
    return functions;
}

constexpr wchar_t windowClassName[] = L"TralmiraRouteNotification";

} // namespace

// The element the notifications come from: a text named by the last one,
// hosted by the hidden child window, so that it has an identity of its own
// and never lends the route to the program's window. UI Automation calls it
// on the thread that made it, the GUI thread, through COM.
class UiaNotification::Provider final : public IRawElementProviderSimple
{
public:
    explicit Provider(HWND host) : host(host) {}

    void setName(const std::wstring &text) { name = text; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IRawElementProviderSimple))) {
            *object = static_cast<IRawElementProviderSimple *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references)); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions *options) override
    {
        if (!options)
            return E_POINTER;
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider
                                                | ProviderOptions_UseComThreading);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown **pattern) override
    {
        if (!pattern)
            return E_POINTER;
        *pattern = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT *value) override
    {
        if (!value)
            return E_POINTER;
        VariantInit(value);
        switch (property) {
        case UIA_NamePropertyId:
            value->vt = VT_BSTR;
            value->bstrVal = SysAllocString(name.c_str());
            return value->bstrVal ? S_OK : E_OUTOFMEMORY;
        case UIA_ControlTypePropertyId:
            value->vt = VT_I4;
            value->lVal = textControlTypeId;
            return S_OK;
        case UIA_IsKeyboardFocusablePropertyId:
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_FALSE;
            return S_OK;
        default:
            return S_OK; // VT_EMPTY: UI Automation's default, or the host's
        }
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple **hostProvider) override
    {
        if (!hostProvider)
            return E_POINTER;
        *hostProvider = nullptr;
        return uia().hostProviderFromHwnd(host, hostProvider);
    }

private:
    ~Provider() = default;

    LONG references = 1;
    HWND host;
    std::wstring name;
};

namespace {

// The hidden child window answers a screen reader that asks it for its
// element, as UI Automation's clients do of the window an event comes from.
LRESULT CALLBACK notificationWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *provider = reinterpret_cast<IRawElementProviderSimple *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == uiaRootObjectId && provider)
        return uia().returnRawElementProvider(window, wParam, lParam, provider);
    if (message == WM_DESTROY)
        uia().returnRawElementProvider(window, 0, 0, nullptr); // UI Automation lets go of it
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND createNotificationWindow(HWND parent)
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = notificationWindowProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = windowClassName;
        return RegisterClassW(&description);
    }();
    if (!windowClass)
        return nullptr;
    return CreateWindowExW(0, windowClassName, L"", WS_CHILD | WS_DISABLED, 0, 0, 0, 0, parent,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

void UiaNotification::raise(QWidget *owner, const QString &text)
{
    if (!uia().canNotify() || !uia().clientsAreListening())
        return;
    auto *notifier = owner->findChild<UiaNotification *>(QString(), Qt::FindDirectChildrenOnly);
    if (!notifier)
        notifier = new UiaNotification(owner);
    notifier->notify(text);
}

UiaNotification::UiaNotification(QWidget *owner)
    : QObject(owner)
{
    const auto parent = reinterpret_cast<HWND>(owner->window()->winId());
    HWND window = createNotificationWindow(parent);
    if (!window)
        return;
    hiddenWindow = window;
    provider = new Provider(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                                 static_cast<IRawElementProviderSimple *>(provider)));
}

// Before the program's window goes: its child window still exists while the
// window's widgets are deleted.
UiaNotification::~UiaNotification()
{
    if (!provider)
        return;
    if (uia().disconnectProvider)
        uia().disconnectProvider(provider);
    DestroyWindow(static_cast<HWND>(hiddenWindow));
    provider->Release();
}

void UiaNotification::notify(const QString &text)
{
    if (!provider)
        return;
    // Spoken and shown on a braille display as one line: the header's colon
    // already makes the pause before the route.
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const std::wstring wide = line.toStdWString();
    provider->setName(wide);
    BSTR displayString = SysAllocString(wide.c_str());
    BSTR activity = SysAllocString(activityId);
    if (displayString && activity)
        uia().raiseNotificationEvent(provider, actionCompleted, currentThenMostRecent,
                                     displayString, activity);
    SysFreeString(activity);
    SysFreeString(displayString);
}
