// The viewer's view: the child window of the main frame in which the scene is drawn, with the two
// display settings that the Model and Rotation commands change.
#pragma once

#include <GL/gl.h>

#include <array>

#include "framework.h"

class CHelixDoc;

class CHelixView : public CView {
  DECLARE_DYNCREATE(CHelixView)

 public:
  ~CHelixView() override = default;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  CHelixDoc* GetDocument();

  // Null until WM_CREATE sets them up and again after WM_DESTROY; m_hRC stays null when that failed.
  HGLRC m_hRC = nullptr;
  HDC m_hDC = nullptr;
  int m_cxClient = 0;
  int m_cyClient = 0;
  float m_fRotation;  // twist of the model in degrees
  int m_nModel;       // 0 triangle strips, 1 line strips, 2 points

 protected:
  CHelixView();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC* pDC) override;

  void SetProjection();
  void RenderScene();
  void DrawAxes();
  void DrawAxisRuler(float from, float to, int axis, int count);
  void DrawTube();
  // The unit vector along (a - b) x (a - c); DrawTube sends it as the normal.
  static std::array<GLfloat, 3> ComputeNormal(const float a[3], const float b[3], const float c[3]);

  void OnSize(UINT nType, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* pDC);
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnModelTriangleStrip();
  void OnModelLineStrip();
  void OnModelPoints();
  void OnRotation90();
  void OnRotation45();
  void OnRotation15();
  void OnRotation0();
  void OnRotationMinus5();
  void OnRotationMinus15();
  void OnRotationMinus30();

  DECLARE_MESSAGE_MAP()

 private:
  // What every Model and Rotation command does: stores its value, then repaints the view at once.
  template <typename Setting>
  void StoreAndPaint(Setting& setting, Setting value);
};
