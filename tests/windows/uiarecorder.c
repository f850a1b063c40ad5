/* A stand-in for UIAutomationCore.dll that records what a program raises to
 * UI Automation, for the tests under Wine: Wine's own library has no
 * notifications and delivers no event to another process, so what a screen
 * reader would be told can only be seen from inside the program's process.
 * Every other function is forwarded to Wine's own library, copied into the
 * prefix as wineuiacore.dll (see uiarecorder.def, made from its exports).
 *
 * Each call recorded is one line of C:\uia-record.txt, fields separated by
 * tabs, texts in UTF-8 with CR and LF written as \r and \n. Through the
 * provider it is given, the recorder reads what a client would: its options,
 * name and control type, whether it has a host, and how many references it
 * has (without the recorder's own). */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <stdio.h>
#include <string.h>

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

static ULONG references(IRawElementProviderSimple *provider)
{
    IRawElementProviderSimple_AddRef(provider);
    return IRawElementProviderSimple_Release(provider);
}

BOOL WINAPI UiaClientsAreListening(void)
{
    return TRUE; /* as when a screen reader runs; Wine's own says FALSE */
}

HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *provider, int kind,
                                         int processing, BSTR displayString, BSTR activityId)
{
    static char line[40000];
    char display[16384], activity[1024], name[16384] = "";
    enum ProviderOptions options = 0;
    long controlType = 0;
    int hosted = 0;
    ULONG count = 0;
    utf8(displayString, display, sizeof display);
    utf8(activityId, activity, sizeof activity);
    if (provider) {
        VARIANT value;
        IRawElementProviderSimple *host = NULL;
        count = references(provider);
        IRawElementProviderSimple_get_ProviderOptions(provider, &options);
        VariantInit(&value);
        if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(provider, UIA_NamePropertyId, &value))
            && value.vt == VT_BSTR)
            utf8(value.bstrVal, name, sizeof name);
        VariantClear(&value);
        if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(provider, UIA_ControlTypePropertyId, &value))
            && value.vt == VT_I4)
            controlType = value.lVal;
        VariantClear(&value);
        if (SUCCEEDED(IRawElementProviderSimple_get_HostRawElementProvider(provider, &host)) && host) {
            hosted = 1;
            IRawElementProviderSimple_Release(host);
        }
    }
    snprintf(line, sizeof line,
             "notify\tprovider=%p\treferences=%lu\toptions=%d\tkind=%d\tprocessing=%d"
             "\tactivity=%s\tcontroltype=%ld\thosted=%d\tname=%s\ttext=%s\n",
             (void *)provider, count, (int)options, kind, processing, activity, controlType,
             hosted, name, display);
    record(line);
    return S_OK;
}

HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple *provider)
{
    typedef HRESULT(WINAPI * Disconnect)(IRawElementProviderSimple *);
    char line[200];
    snprintf(line, sizeof line, "disconnect\tprovider=%p\treferences=%lu\n", (void *)provider,
             provider ? references(provider) : 0);
    record(line);
    Disconnect wine = (Disconnect)(void *)GetProcAddress(LoadLibraryW(L"wineuiacore.dll"),
                                                         "UiaDisconnectProvider");
    return wine ? wine(provider) : S_OK;
}
