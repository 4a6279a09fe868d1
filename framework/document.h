// A document: title and path, the views that show it, and the standard commands of a document (Close,
// Save, Save As) with the file dialogs and the framework's failure messages.
#pragma once

#include <string>
#include <vector>

#include "cmd_target.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  ~CDocument() override;

  const std::wstring& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const std::wstring& GetPathName() const { return m_strPathName; }
  // Takes the full path of lpszPathName, the file's name as title and, when bAddToMRU, puts the path
  // first in the application's recent-file list.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& GetViews() const { return m_views; }

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  virtual void OnCloseDocument();
  virtual void DeleteContents();
  // Asks whether to save a modified document; FALSE when the user cancels or the save fails.
  virtual BOOL SaveModified();

  // Saves to lpszPathName, or asks for a name when it is null; with bReplace the document takes the new
  // name. Returns FALSE, with the document as it was, when the user cancels or the save fails.
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
  // Save: a document without a file asks for one; a document with one writes only what changed.
  virtual BOOL DoFileSave();

 protected:
  CDocument() = default;

  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();

  std::wstring m_strTitle;
  std::wstring m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_views;
  BOOL m_bModified = FALSE;

 private:
  friend class CDocTemplate;

  DECLARE_MESSAGE_MAP()
};
