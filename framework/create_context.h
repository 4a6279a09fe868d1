// What a frame needs to know to create its view: handed through WM_CREATE's creation parameters.
#pragma once

struct CRuntimeClass;
class CDocument;
class CDocTemplate;

struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};
