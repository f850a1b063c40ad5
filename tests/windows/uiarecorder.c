/* A stand-in for UIAutomationCore.dll that records what a program raises to
 * UI Automation, for the tests under Wine: Wine's own library has no
 * notifications and delivers no event to another process, so what a screen
 * reader would be told can only be seen from inside the program's process.
 * Every other function is forwarded to Wine's own library, copied into the
 * prefix as wineuiacore.dll (see uiarecorder.def, made from its exports).
 *
 * Each call recorded is one line of C:\uia-record.txt, fields separated by
 * tabs, texts in UTF-8 with CR and LF written as \r and \n:
 *
 *   notify      a notification, and what a client would read through its
 *               provider: options, name, control type, whether it has a host,
 *               how many references the program holds; the window that hosts
 *               it (through the provider's call of UiaHostProviderFromHwnd):
 *               shown, its size and place in its top-level window, whether
 *               it is inside that shown window, and that window's title; and
 *               what the hosting window passes to UiaReturnRawElementProvider
 *               when asked for its element (lParam UiaRootObjectId) and for
 *               its Active Accessibility object (OBJID_CLIENT).
 *   element     an element of the tree that a top-level window hands to
 *               UiaReturnRawElementProvider for UiaRootObjectId: its depth,
 *               control type and name; read when a screen reader asks
 *               (uiaroot.exe) and again at the first notification.
 *   return      any other call of UiaReturnRawElementProvider.
 *   disconnect  UiaDisconnectProvider: the program's references, whether the
 *               hosting window still exists and whether it still hands the
 *               provider out when asked.
 *   exit        when the process ends: the references the program still
 *               holds, and what is left once the recorder releases the one
 *               it took at the first notification (0: the provider is gone).
 */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <initguid.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <stdio.h>
#include <string.h>

static const LPARAM uiaRootObjectId = -25;
/* The flags a question comes with, odd enough to be seen passed on. */
static const WPARAM probeFlags = 5;

static IRawElementProviderSimple *held; /* the recorder's own reference */
static HWND programHost;                /* the window hosting the program's element */
static HWND lastHost;                   /* the last window given to UiaHostProviderFromHwnd */
static int treesRead;

/* What a window passed to UiaReturnRawElementProvider while the recorder
 * asked it. */
static struct
{
    int asking, calls;
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
    IRawElementProviderSimple *provider;
} answer;

static HMODULE wine(void)
{
    static HMODULE library;
    if (!library)
        library = LoadLibraryW(L"wineuiacore.dll");
    return library;
}

static void utf8(const WCHAR *text, char *out, int size)
{
    char plain[8192];
    int length = text ? WideCharToMultiByte(CP_UTF8, 0, text, -1, plain, sizeof plain, NULL, NULL) : 0;
    int at = 0;
    if (length <= 0)
        plain[0] = '\0';
    for (const char *c = plain; *c && at < size - 3; ++c) {
        if (*c == '\r' || *c == '\n') {
            out[at++] = '\\';
            out[at++] = *c == '\r' ? 'r' : 'n';
        } else {
            out[at++] = *c;
        }
    }
    out[at] = '\0';
}

static void record(const char *line)
{
    FILE *file = fopen("C:\\uia-record.txt", "ab");
    if (!file)
        return;
    fputs(line, file);
    fclose(file);
}

/* The references to the provider, without the recorder's own. */
static ULONG references(IRawElementProviderSimple *provider)
{
    ULONG count;
    IRawElementProviderSimple_AddRef(provider);
    count = IRawElementProviderSimple_Release(provider);
    return provider == held ? count - 1 : count;
}

static void readName(IRawElementProviderSimple *provider, char *name, int size)
{
    VARIANT value;
    name[0] = '\0';
    VariantInit(&value);
    if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(provider, UIA_NamePropertyId, &value))
        && value.vt == VT_BSTR)
        utf8(value.bstrVal, name, size);
    VariantClear(&value);
}

static long readControlType(IRawElementProviderSimple *provider)
{
    VARIANT value;
    long type = 0;
    VariantInit(&value);
    if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(provider, UIA_ControlTypePropertyId, &value))
        && value.vt == VT_I4)
        type = value.lVal;
    VariantClear(&value);
    return type;
}

static void recordTree(IRawElementProviderFragment *fragment, int depth)
{
    IRawElementProviderSimple *simple = NULL;
    IRawElementProviderFragment *child = NULL;
    if (SUCCEEDED(IRawElementProviderFragment_QueryInterface(fragment, &IID_IRawElementProviderSimple,
                                                             (void **)&simple))
        && simple) {
        static char line[20000];
        char name[16384];
        readName(simple, name, sizeof name);
        snprintf(line, sizeof line, "element\ttree=%d\tdepth=%d\tcontroltype=%ld\tname=%s\n", treesRead,
                 depth, readControlType(simple), name);
        record(line);
        IRawElementProviderSimple_Release(simple);
    }
    if (depth > 20
        || FAILED(IRawElementProviderFragment_Navigate(fragment, NavigateDirection_FirstChild, &child)))
        return;
    while (child) {
        IRawElementProviderFragment *next = NULL;
        recordTree(child, depth + 1);
        if (FAILED(IRawElementProviderFragment_Navigate(child, NavigateDirection_NextSibling, &next)))
            next = NULL;
        IRawElementProviderFragment_Release(child);
        child = next;
    }
}

/* What the window passes on when asked for lParam: "wParam,lParam,provider",
 * or "none" when it passes nothing. */
static void ask(HWND window, LPARAM lParam, char *out, int size)
{
    answer.asking = 1;
    answer.calls = 0;
    SendMessageW(window, WM_GETOBJECT, probeFlags, lParam);
    answer.asking = 0;
    if (answer.calls != 1 || answer.window != window)
        snprintf(out, size, answer.calls ? "calls %d" : "none", answer.calls);
    else
        snprintf(out, size, "%llu,%lld,%p", (unsigned long long)answer.wParam, (long long)answer.lParam,
                 (void *)answer.provider);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void *reserved)
{
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_DETACH && held) {
        char line[200];
        const ULONG program = references(held);
        const ULONG left = IRawElementProviderSimple_Release(held);
        snprintf(line, sizeof line, "exit\treferences=%lu\tleft=%lu\n", program, left);
        record(line);
    }
    return TRUE;
}

BOOL WINAPI UiaClientsAreListening(void)
{
    return TRUE; /* as when a screen reader runs; Wine's own says FALSE */
}

HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple **provider)
{
    typedef HRESULT(WINAPI * HostProvider)(HWND, IRawElementProviderSimple **);
    HostProvider forward = (HostProvider)(void *)GetProcAddress(wine(), "UiaHostProviderFromHwnd");
    lastHost = window;
    if (!forward) {
        if (provider)
            *provider = NULL;
        return E_NOTIMPL;
    }
    return forward(window, provider);
}

LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                           IRawElementProviderSimple *provider)
{
    typedef LRESULT(WINAPI * ReturnProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple *);
    ReturnProvider forward;
    if (answer.asking) {
        /* The recorder's own question: nobody else waits for the answer. */
        ++answer.calls;
        answer.window = window;
        answer.wParam = wParam;
        answer.lParam = lParam;
        answer.provider = provider;
        return 0;
    }
    if (provider && lParam == uiaRootObjectId && window != programHost
        && GetAncestor(window, GA_ROOT) == window) {
        IRawElementProviderFragment *root = NULL;
        ++treesRead;
        if (SUCCEEDED(IRawElementProviderSimple_QueryInterface(provider, &IID_IRawElementProviderFragment,
                                                               (void **)&root))
            && root) {
            recordTree(root, 0);
            IRawElementProviderFragment_Release(root);
        }
    } else {
        char line[300];
        snprintf(line, sizeof line, "return\twindow=%p\twparam=%llu\tlparam=%lld\tprovider=%p\n",
                 (void *)window, (unsigned long long)wParam, (long long)lParam, (void *)provider);
        record(line);
    }
    forward = (ReturnProvider)(void *)GetProcAddress(wine(), "UiaReturnRawElementProvider");
    return forward ? forward(window, wParam, lParam, provider) : 0;
}

HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *provider, int kind,
                                         int processing, BSTR displayString, BSTR activityId)
{
    static char line[40000];
    char display[16384], activity[1024], name[16384] = "", title[1024] = "";
    char rootAnswer[100] = "none", clientAnswer[100] = "none";
    enum ProviderOptions options = 0;
    long controlType = 0;
    int hosted = 0, shown = 0, inside = 0, topShown = 0;
    long width = 0, height = 0, x = 0, y = 0;
    ULONG count = 0;
    utf8(displayString, display, sizeof display);
    utf8(activityId, activity, sizeof activity);
    if (provider) {
        IRawElementProviderSimple *host = NULL;
        if (!held) {
            held = provider;
            IRawElementProviderSimple_AddRef(held);
        }
        count = references(provider);
        IRawElementProviderSimple_get_ProviderOptions(provider, &options);
        readName(provider, name, sizeof name);
        controlType = readControlType(provider);
        lastHost = NULL;
        if (SUCCEEDED(IRawElementProviderSimple_get_HostRawElementProvider(provider, &host)) && host) {
            hosted = 1;
            IRawElementProviderSimple_Release(host);
        }
        programHost = lastHost;
    }
    if (programHost && IsWindow(programHost)) {
        const HWND top = GetAncestor(programHost, GA_ROOT);
        RECT place, client;
        POINT origin = {0, 0};
        WCHAR wideTitle[512] = L"";
        GetClientRect(programHost, &place);
        width = place.right - place.left;
        height = place.bottom - place.top;
        shown = IsWindowVisible(programHost) != 0;
        if (top && top != programHost) {
            MapWindowPoints(programHost, top, &origin, 1);
            x = origin.x;
            y = origin.y;
            GetClientRect(top, &client);
            inside = IsChild(top, programHost) && x >= 0 && y >= 0 && x + width <= client.right
                     && y + height <= client.bottom;
            topShown = IsWindowVisible(top) != 0;
            GetWindowTextW(top, wideTitle, 512);
            utf8(wideTitle, title, sizeof title);
            if (treesRead < 2)
                SendMessageW(top, WM_GETOBJECT, 0, uiaRootObjectId); /* the tree after a choice */
        }
        ask(programHost, uiaRootObjectId, rootAnswer, sizeof rootAnswer);
        ask(programHost, OBJID_CLIENT, clientAnswer, sizeof clientAnswer);
    }
    snprintf(line, sizeof line,
             "notify\tprovider=%p\treferences=%lu\toptions=%d\tkind=%d\tprocessing=%d"
             "\tactivity=%s\tcontroltype=%ld\thosted=%d\thostwindow=%p\thostshown=%d\thostsize=%ldx%ld"
             "\thostplace=%ld,%ld\tinside=%d\ttopshown=%d\ttoptitle=%s\troot=%s\tclient=%s"
             "\tname=%s\ttext=%s\n",
             (void *)provider, count, (int)options, kind, processing, activity, controlType, hosted,
             (void *)programHost, shown, width, height, x, y, inside, topShown, title, rootAnswer, clientAnswer, name,
             display);
    record(line);
    return S_OK;
}

HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple *provider)
{
    typedef HRESULT(WINAPI * Disconnect)(IRawElementProviderSimple *);
    Disconnect forward = (Disconnect)(void *)GetProcAddress(wine(), "UiaDisconnectProvider");
    char line[300], handsOut[100] = "none";
    const int hostExists = programHost && IsWindow(programHost);
    if (hostExists)
        ask(programHost, uiaRootObjectId, handsOut, sizeof handsOut);
    snprintf(line, sizeof line, "disconnect\tprovider=%p\treferences=%lu\thostexists=%d\thandsout=%s\n",
             (void *)provider, provider ? references(provider) : 0, hostExists, handsOut);
    record(line);
    return forward ? forward(provider) : S_OK;
}
