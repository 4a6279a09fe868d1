// Resource numbers of demo.exe.
#pragma once

#define IDI_DEMO 1
#define IDR_FORM_TYPELIB 2
#define IDR_FORM1_IID 1
