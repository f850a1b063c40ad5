#include "uianotification.h"

#include <QColor>
#include <QPlatformSurfaceEvent>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <QWindow>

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
constexpr long textControlTypeId = 50020;
constexpr int actionCompleted = 2; // NotificationKind_ActionCompleted
// NotificationProcessing_CurrentThenMostRecent. NVDA (event_UIA_notification
// in NVDAObjects/UIA/__init__.py) cancels its speech first for MostRecent and
// ImportantMostRecent alone, which would cut what it says of the newly
// focused button ("radio button, checked, 4 of 9", where in the group the
// focus is); with this value it queues the route after that, and the next
// key press cuts its speech as any key does. Narrator, as Microsoft documents
// the value, lets the route it is speaking finish and keeps only the most
// recent of those that came meanwhile, so that holding an arrow key does not
// queue every route on the way.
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
// hosted by a child window of its own, so that it has an identity of its own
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

// The element's window answers a screen reader that asks it for its element,
// as UI Automation's clients do of the window an event comes from. wParam
// and lParam go to UI Automation as they came: it answers Microsoft Active
// Accessibility's questions (OBJID_CLIENT) from the same element. Once the
// window has let go of the provider, it answers nothing of its own.
LRESULT CALLBACK notificationWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        if (auto *provider = reinterpret_cast<IRawElementProviderSimple *>(
                GetWindowLongPtrW(window, GWLP_USERDATA)))
            return uia().returnRawElementProvider(window, wParam, lParam, provider);
        break;
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the pointer's input goes to the program's window
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers the whole window
    case WM_PAINT: {
        // The program's window does not paint over its child windows: the
        // element's window paints its pixel in the colour the program's
        // window has there.
        PAINTSTRUCT paint;
        if (HDC context = BeginPaint(window, &paint)) {
            if (HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, 0)))) {
                FillRect(context, &paint.rcPaint, brush);
                DeleteObject(brush);
            }
            EndPaint(window, &paint);
        }
        return 0;
    }
    case WM_DESTROY:
        uia().returnRawElementProvider(window, 0, 0, nullptr); // UI Automation lets go of it
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// One pixel, the top left corner of the program's window, where the window
// shows its own fixed background in every state and colour scheme. Not
// less and not hidden: UI Automation notifications from a window of no size
// are known to fail (OSARA, NVDA's developers' accessibility add-on for
// REAPER, found so and raises its own from a shown window of one pixel).
// Shown without being activated, never enabled, so that it takes neither
// the focus nor the pointer's input, and transparent to hit-testing.
HWND createNotificationWindow(HWND parent, COLORREF background)
{
    static const ATOM windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = notificationWindowProcedure;
        description.cbWndExtra = sizeof(LONG_PTR); // the colour it paints
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = windowClassName;
        return RegisterClassW(&description);
    }();
    if (!windowClass)
        return nullptr;
    HWND window = CreateWindowExW(WS_EX_TRANSPARENT, windowClassName, L"", WS_CHILD | WS_DISABLED,
                                  0, 0, 1, 1, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window)
        SetWindowLongPtrW(window, 0, static_cast<LONG_PTR>(background));
    return window;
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
    QWidget *programWindow = owner->window();
    const QColor background = programWindow->palette().color(programWindow->backgroundRole());
    HWND window = createNotificationWindow(reinterpret_cast<HWND>(programWindow->winId()),
                                           RGB(background.red(), background.green(), background.blue()));
    if (!window)
        return;
    hostWindow = window;
    provider = new Provider(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                                 static_cast<IRawElementProviderSimple *>(provider)));
    ShowWindow(window, SW_SHOWNA);
    // Qt destroys the program's native window, and with it the child window,
    // before it deletes the window's widgets.
    programWindow->windowHandle()->installEventFilter(this);
}

UiaNotification::~UiaNotification()
{
    end();
}

bool UiaNotification::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
               == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        end();
        deleteLater(); // a native window made anew gets a notifier anew
    }
    return QObject::eventFilter(watched, event);
}

// While the program's native window still exists. The child window lets go
// of the provider first, so that a screen reader asking it while UI
// Automation disconnects the provider is not handed it again; then the
// child window goes, then the notifier's own reference.
void UiaNotification::end()
{
    if (!provider)
        return;
    const auto window = static_cast<HWND>(hostWindow);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (uia().disconnectProvider)
        uia().disconnectProvider(provider);
    DestroyWindow(window);
    provider->Release();
    provider = nullptr;
    hostWindow = nullptr;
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
