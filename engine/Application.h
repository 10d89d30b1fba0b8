#pragma once
// The process's application object: the host's delegate receives the launch and the moves
// between background and foreground. run() performs the launch step once.
namespace eng {

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // Sets up the director (view, interval) and runs the first scene; false when it cannot.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
  public:
    // The delegate is observed, not owned; it must outlive its registration.
    static Application& getInstance();
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* getDelegate() const { return delegate_; }

    // The launch step: false without a delegate or when the delegate's launch fails.
    bool run();
    void enterBackground();
    void enterForeground();

  private:
    Application() = default;
    ApplicationDelegate* delegate_ = nullptr;
};

}  // namespace eng
